/*
 * Runs submitted work on a fixed set of threads and counts it until it is done. Submit queues an
 * item and wakes a thread, whose Loop takes the oldest item, runs it without the lock and then
 * lowers the count that busy and WaitIdleUntil read. The destructor first hides the pool from Run,
 * then lets the threads empty the queue and joins them.
 */
#include <utility>

#include "engine/core/guarded_call.h"
#include "engine/threads/main_thread_dispatcher.h"

namespace engine {
namespace {

// Guards g_current, so Run never reaches a pool that is being destroyed.
std::mutex g_currentMutex;
WorkerPool* g_current = nullptr;

}  // namespace

WorkerPool::WorkerPool(int threads) {
  // Zero or a negative number still gives one thread, or queued work would never run.
  int count = threads < 1 ? 1 : threads;
  threads_.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Loop(); });
  std::lock_guard lock(g_currentMutex);
  g_current = this;
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(g_currentMutex);
    if (g_current == this) g_current = nullptr;
  }
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so a thread that has just tested the condition cannot fall asleep and
    // miss the wake-up.
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& thread : threads_) thread.join();
}

WorkerPool* WorkerPool::Current() {
  std::lock_guard lock(g_currentMutex);
  return g_current;
}

void WorkerPool::Run(std::function<void()> work) {
  if (!work) return;
  {
    std::lock_guard lock(g_currentMutex);
    if (g_current) {
      g_current->Submit(std::move(work));
      return;
    }
  }
  // Such a thread belongs to no pool, so neither busy nor a destructor waits for it.
  std::thread([work = std::move(work)] { GuardedCall(work); }).detach();
}

void WorkerPool::Submit(std::function<void()> work) {
  if (!work) return;
  {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
    // Counted from submission, so the pool does not look idle between an item's removal from the
    // queue and its end.
    ++inFlight_;
  }
  wake_.notify_one();
}

bool WorkerPool::busy() const {
  std::lock_guard lock(mutex_);
  return inFlight_ > 0;
}

bool WorkerPool::WaitIdleUntil(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  return idle_.wait_until(lock, deadline, [this] { return inFlight_ == 0; });
}

void WorkerPool::Loop() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !work_.empty(); });
      // Queued work is finished before the pool stops.
      if (work_.empty()) return;
      work = std::move(work_.front());
      work_.pop_front();
    }
    GuardedCall(work);
    work = nullptr;  // its captures go before the work counts as done
    std::lock_guard lock(mutex_);
    if (--inFlight_ == 0) idle_.notify_all();
  }
}

}  // namespace engine
