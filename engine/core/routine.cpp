/*
 * Runs coroutines as resumable tasks, each holding a stack of nested frames with the innermost
 * last. A co_await records in the promise what the routine waits for; Drive reads that record
 * after the suspension and either runs a nested routine at once or leaves the task parked. Resume
 * later asks Ready about each parked task and drives those whose wait is over. Routine code can
 * call back into the runner, so finished tasks stay in the list until no call is iterating over
 * it.
 */
#include "engine/core/routine.h"

#include "engine/core/guarded_call.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {
// Clock comparisons forgive float rounding in the accumulated frame times.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// ---------------------------------------------------------------- Routine

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::NestedAwaiter::await_suspend(Handle waiting) noexcept {
  // Kept so that await_resume can reach the caller's promise; it stays empty when there was no
  // child and so no suspension.
  parent = waiting;
  promise_type& p = waiting.promise();
  p.wait = WaitKind::Nested;
  if (p.child) p.child.destroy();
  // The promise holds the child only until Drive moves it onto the task's stack, so one owner at a
  // time destroys the frame.
  p.child = std::exchange(child, {});
}

void Routine::NestedAwaiter::await_resume() const {
  if (!parent) return;
  // Taking the error out clears it, so a later nested co_await in the same caller does not throw
  // it again.
  if (std::exception_ptr error = std::exchange(parent.promise().childError, nullptr)) std::rethrow_exception(error);
}

// ---------------------------------------------------------------- waits

void Wait::await_suspend(Routine::Handle h) {
  Routine::promise_type& p = h.promise();
  Runtime* rt = Runtime::Current();
  p.wait = kind;
  // The frame and pass stamps let Ready refuse a wait in the frame or pass that began it, so even
  // Seconds(0) waits for a later frame.
  p.frame = rt ? rt->frameCount : 0;
  p.pass = rt ? rt->routinePass() : 0;
  p.predicate = nullptr;
  if (kind == WaitKind::Seconds) p.until = (rt ? rt->time : 0.0) + amount;
  if (kind == WaitKind::SecondsRealtime) p.until = (rt ? rt->realtimeSinceStartup : 0.0) + amount;
  if (kind == WaitKind::Until) p.predicate = std::move(predicate);
}

Wait NextFrame() { return Wait{WaitKind::NextFrame, 0.0, {}}; }
Wait Seconds(float seconds) { return Wait{WaitKind::Seconds, seconds, {}}; }
Wait SecondsRealtime(float seconds) { return Wait{WaitKind::SecondsRealtime, seconds, {}}; }
Wait EndOfFrame() { return Wait{WaitKind::EndOfFrame, 0.0, {}}; }
Wait FixedStep() { return Wait{WaitKind::FixedStep, 0.0, {}}; }
Wait Until(std::function<bool()> predicate) { return Wait{WaitKind::Until, 0.0, std::move(predicate)}; }

// ---------------------------------------------------------------- RoutineRunner

namespace {
// Keeps the task list from being compacted while a call is inside it.
struct IterationScope {
  // A depth count rather than a flag: a Start inside a resumed routine goes from 1 to 2 and back
  // to 1, so its Compact still leaves the outer loop's list alone.
  explicit IterationScope(int& depth) : d(depth) { ++d; }
  ~IterationScope() { --d; }
  IterationScope(const IterationScope&) = delete;
  IterationScope& operator=(const IterationScope&) = delete;
  int& d;
};
}  // namespace

RoutineRunner::RoutineRunner(Component& owner) : owner_(owner), runtime_(Runtime::Current()) {
  if (runtime_) runtime_->TrackRunner(this);
}

RoutineRunner::~RoutineRunner() {
  // Destroying frames runs their locals' destructors, which may call Stop or similar; the raised
  // count keeps those calls from compacting tasks_ under this loop.
  ++iterating_;
  for (auto& task : tasks_)
    if (task) Finish(*task);
  if (runtime_) runtime_->UntrackRunner(this);
}

void RoutineRunner::Start(std::string name, Routine routine, bool isInvoke) {
  if (!routine.valid()) return;
  {
    IterationScope scope(iterating_);
    auto task = std::make_unique<Task>();
    task->name = std::move(name);
    task->invoke = isInvoke;
    task->stack.push_back(routine.release());
    // The reference stays valid if the routine starts others and tasks_ reallocates, because the
    // vector moves only the pointers.
    Task& t = *task;
    tasks_.push_back(std::move(task));
    Drive(t);
  }
  Compact();
}

void RoutineRunner::Drive(Task& task) {
  if (task.done || task.running) return;
  task.running = true;
  while (!task.done && !task.stack.empty()) {
    Routine::Handle h = task.stack.back();
    // Reset so that a wait kind left from the previous suspension is not mistaken for the new one.
    h.promise().wait = WaitKind::None;
    h.resume();
    // A stop during resume only sets done, since a running frame cannot be destroyed; the Finish
    // call after the loop frees the stack.
    if (task.done) break;  // stopped from inside
    Routine::promise_type& p = h.promise();
    if (h.done()) {
      // Copied out first because p lives inside the frame that destroy() frees.
      std::exception_ptr error = p.error;
      task.stack.pop_back();
      h.destroy();
      if (task.stack.empty()) {
        if (error) LogEscapedException(error);
        task.done = true;
        break;
      }
      // The caller continues now; an error is rethrown at its co_await.
      task.stack.back().promise().childError = error;
      continue;
    }
    if (p.wait == WaitKind::Nested) {
      Routine::Handle child = std::exchange(p.child, {});
      if (child) task.stack.push_back(child);
      continue;
    }
    break;
  }
  task.running = false;
  if (task.done) Finish(task);
}

bool RoutineRunner::Ready(Task& task, WaitKind kind, std::uint64_t pass) {
  Routine::promise_type& p = task.stack.back().promise();
  // Detach clears runtime_, after which no task becomes ready.
  if (p.pass >= pass || !runtime_) return false;
  switch (kind) {
    case WaitKind::FixedStep:
      return p.wait == WaitKind::FixedStep;
    case WaitKind::EndOfFrame:
      return p.wait == WaitKind::EndOfFrame;
    case WaitKind::NextFrame:
      if (p.frame >= runtime_->frameCount) return false;
      switch (p.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame:
          return true;
        case WaitKind::Seconds:
          // With a wait of 0.5 begun at time 2.0, until is 2.5 and a clock of 2.4999995 already
          // passes.
          return runtime_->time + kTimeSlack >= p.until;
        case WaitKind::SecondsRealtime:
          return runtime_->realtimeSinceStartup + kTimeSlack >= p.until;
        case WaitKind::Until:
        {
          bool ready = false;
          if (GuardedCall([&] { ready = !p.predicate || p.predicate(); })) return ready;
          // When GuardedCall reports failure, the task ends instead of testing the condition again
          // next frame.
          task.done = true;
          Finish(task);
          return false;
        }
        default:
          return false;
      }
    default:
      return false;
  }
}

void RoutineRunner::Resume(WaitKind kind, std::uint64_t pass) {
  {
    IterationScope scope(iterating_);
    // The size is fixed up front, so tasks started during this pass are not visited; indices hold
    // because the list can only grow meanwhile.
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Task* t = tasks_[i].get();
      if (!t || t->done || t->running || t->stack.empty()) continue;
      // done is tested again because the predicate run by Ready may have stopped this task.
      if (Ready(*t, kind, pass) && !t->done) Drive(*t);
    }
  }
  Compact();
}

void RoutineRunner::Finish(Task& task) {
  task.done = true;
  if (task.running) return;  // Drive finishes it once the routine suspends
  std::vector<Routine::Handle> stack;
  // Emptying the task's stack before destroying frames means a nested Finish on the same task
  // finds nothing to destroy twice. Frames then go innermost first, callers last.
  stack.swap(task.stack);
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) it->destroy();
}

void RoutineRunner::Stop(std::string_view name) {
  if (name.empty()) return;
  {
    IterationScope scope(iterating_);
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Task* t = tasks_[i].get();
      if (t && !t->done && !t->invoke && t->name == name) Finish(*t);
    }
  }
  Compact();
}

void RoutineRunner::CancelInvoke(std::string_view name) {
  {
    IterationScope scope(iterating_);
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Task* t = tasks_[i].get();
      if (t && !t->done && t->invoke && t->name == name) Finish(*t);
    }
  }
  Compact();
}

void RoutineRunner::StopAll(bool routines, bool invokes) {
  {
    IterationScope scope(iterating_);
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Task* t = tasks_[i].get();
      // Each flag governs its own kind: StopAll(true, false) ends routines and leaves invokes
      // waiting.
      if (t && !t->done && (t->invoke ? invokes : routines)) Finish(*t);
    }
  }
  Compact();
}

bool RoutineRunner::IsRunning(std::string_view name) const {
  for (const auto& t : tasks_)
    if (t && !t->done && !t->invoke && t->name == name) return true;
  return false;
}

bool RoutineRunner::empty() const {
  // Tasks that are done but not yet compacted count as gone.
  for (const auto& t : tasks_)
    if (t && !t->done) return false;
  return true;
}

void RoutineRunner::Compact() {
  if (iterating_ > 0) return;
  // A done task that is still running must stay, because Drive holds a reference to it up the call
  // stack.
  std::erase_if(tasks_, [](const std::unique_ptr<Task>& t) { return !t || (t->done && !t->running && t->stack.empty()); });
}

}  // namespace engine
