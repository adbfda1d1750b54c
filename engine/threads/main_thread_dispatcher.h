// engine/threads: the main-thread queue and the worker pool.
//
//   engine::MainThreadDispatcher dispatcher(runtime);  runs the queue once per frame (Phase::PreUpdate)
//   engine::MainThreadDispatcher::Post(fn)             any thread: appends under the lock
//   engine::WorkerPool pool(threads);                  blocking work off the main thread
//   engine::WorkerPool::Run(fn)                        on the current pool (or a detached thread when none)
//   pool.busy(), pool.WaitIdleUntil(time)              work queued or running; waits for none (or the time)
// Once per frame the queue is swapped out under the lock and run outside it, so an action may
// post again (it runs next frame). Exceptions thrown by actions and by work are caught and
// logged (engine::Log::Exception). Destroy the dispatcher before its runtime.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class Runtime;

class MainThreadDispatcher {
 public:
  explicit MainThreadDispatcher(Runtime& runtime);
  ~MainThreadDispatcher();
  MainThreadDispatcher(const MainThreadDispatcher&) = delete;
  MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

  static MainThreadDispatcher* Current();
  static void Post(std::function<void()> action);  // dropped with a warning when none exists
  void Enqueue(std::function<void()> action);
  void RunPending();                               // the per-frame step
  std::size_t pending() const;

 private:
  Runtime& runtime_;
  int hook_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

class WorkerPool {
 public:
  explicit WorkerPool(int threads = 4);
  ~WorkerPool();  // finishes queued work, joins
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  static WorkerPool* Current();
  static void Run(std::function<void()> work);
  void Submit(std::function<void()> work);
  bool busy() const;
  // Returns at once when no work is queued or running, else when the last of it ends or at the
  // deadline; true when idle.
  bool WaitIdleUntil(std::chrono::steady_clock::time_point deadline);

 private:
  void Loop();
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  int inFlight_ = 0;  // queued and running work
  std::deque<std::function<void()>> work_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};

}  // namespace engine
