/*
 * Carries actions from any thread to the one that runs the runtime's PreUpdate hooks. Post finds
 * the current dispatcher under a global lock and Enqueue appends under the queue's own lock, in
 * that order; RunPending needs only the second.
 */
#include "engine/threads/main_thread_dispatcher.h"

#include <utility>

#include "engine/core/guarded_call.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// Guards g_current, so Post never reaches a dispatcher that is being destroyed.
std::mutex g_currentMutex;
MainThreadDispatcher* g_current = nullptr;

}  // namespace

MainThreadDispatcher::MainThreadDispatcher(Runtime& runtime) : runtime_(runtime) {
  hook_ = runtime_.AddHook(Phase::PreUpdate, [this] { RunPending(); });
  std::lock_guard lock(g_currentMutex);
  g_current = this;
}

MainThreadDispatcher::~MainThreadDispatcher() {
  {
    std::lock_guard lock(g_currentMutex);
    // A dispatcher made later may have taken over, and it must stay current.
    if (g_current == this) g_current = nullptr;
  }
  // A runtime that is already gone took its hooks with it.
  if (Runtime::Current() == &runtime_) runtime_.RemoveHook(hook_);
}

MainThreadDispatcher* MainThreadDispatcher::Current() {
  std::lock_guard lock(g_currentMutex);
  return g_current;
}

void MainThreadDispatcher::Post(std::function<void()> action) {
  // Held until Enqueue returns, because the destructor needs this lock too and so cannot finish in
  // between.
  std::lock_guard lock(g_currentMutex);
  if (!g_current) {
    Log::Warning("MainThreadDispatcher: no dispatcher exists; the posted action is dropped");
    return;
  }
  g_current->Enqueue(std::move(action));
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
  if (!action) return;
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(action));
}

void MainThreadDispatcher::RunPending() {
  // Actions queued while the batch runs land in the emptied queue_, so pending() counts those and
  // not the rest of the batch.
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
  }
  for (auto& action : batch) GuardedCall(action);
}

std::size_t MainThreadDispatcher::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace engine
