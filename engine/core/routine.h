// engine/core/routine: C++20 coroutines run by a component, Unity style.
//
//   engine::Routine Blink() {                 a routine function
//     co_await engine::NextFrame();           resumes next frame, after Update (step 6)
//     co_await engine::Seconds(0.5f);         scaled time (step 6)
//     co_await engine::SecondsRealtime(0.5f); real time (step 6)
//     co_await engine::Until([&] { ... });    when the condition holds, checked each frame (step 6)
//     co_await engine::FixedStep();           after the next FixedUpdate step (step 3)
//     co_await engine::EndOfFrame();          after drawing (step 10)
//     co_await Other();                       runs Other nested; resumes here when it ends
//   }
//   component->StartCoroutine("blink", Blink());   runs at once up to the first suspension
//   component->StopCoroutine("blink"), StopAllCoroutines()
//
// A Routine is suspended at start and at the end; only its owner's RoutineRunner resumes it.
// The coroutine frame is destroyed when the routine ends or is stopped, so its locals clean
// up. Routines stop when their object is deactivated or destroyed or the component is
// destroyed. Exceptions escaping a routine are logged (Log::Exception) and end it; an
// exception in a nested routine is rethrown at the co_await in its caller.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Runtime;

// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, Until, FixedStep, EndOfFrame, Nested };

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0.0;                // Seconds / SecondsRealtime: clock value to reach
    int frame = 0;                     // frame count at suspension
    std::uint64_t pass = 0;            // resume pass counter at suspension
    std::function<bool()> predicate;   // Until
    Handle child;                      // Nested: routine to run before resuming
    std::exception_ptr error;          // escaped this routine
    std::exception_ptr childError;     // escaped the nested routine; rethrown at its co_await

    ~promise_type() {
      if (child) child.destroy();
    }
    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }  // the caller now owns the frame

  // co_await of another routine: runs it nested.
  struct NestedAwaiter {
    Handle child;
    Handle parent;
    bool await_ready() const noexcept { return !child; }
    void await_suspend(Handle waiting) noexcept;
    void await_resume() const;
  };
  NestedAwaiter operator co_await() && { return NestedAwaiter{release(), {}}; }

 private:
  Handle handle_;
};

// The awaitable returned by NextFrame(), Seconds() and the other waits.
struct Wait {
  WaitKind kind = WaitKind::NextFrame;
  double amount = 0.0;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

Wait NextFrame();                           // the next frame, after Update
Wait Seconds(float seconds);                // scaled game time
Wait SecondsRealtime(float seconds);        // real time (realtimeSinceStartup)
Wait EndOfFrame();                          // after the frame is drawn
Wait FixedStep();                           // after the next FixedUpdate step
Wait Until(std::function<bool()> predicate);  // once predicate() is true

// The routines of one component. Created by the component on first use; the runtime resumes
// every runner at the resumption points of the frame.
class RoutineRunner {
 public:
  explicit RoutineRunner(Component& owner);
  ~RoutineRunner();  // destroys every routine frame
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  void Start(std::string name, Routine routine, bool isInvoke);  // runs it to its first suspension
  void Stop(std::string_view name);                           // routines of that name (not invokes)
  void CancelInvoke(std::string_view name);                   // invokes of that name
  void StopAll(bool routines, bool invokes);
  bool IsRunning(std::string_view name) const;                // a routine (not an invoke) of that name
  bool empty() const;

  // Runtime side: resumes the routines whose wait is over. kind is NextFrame for step 6 (all
  // frame, time and condition waits), FixedStep or EndOfFrame.
  void Resume(WaitKind kind, std::uint64_t pass);
  void Detach() { runtime_ = nullptr; }  // the runtime is going away
  std::size_t slot = 0;                  // index in the runtime's list

 private:
  struct Task {
    std::string name;
    bool invoke = false;
    std::vector<Routine::Handle> stack;  // innermost routine last
    bool running = false;
    bool done = false;  // ended or stopped; frames destroyed once not running
  };
  void Drive(Task& task);
  bool Ready(Task& task, WaitKind kind, std::uint64_t pass);
  void Finish(Task& task);
  void Compact();

  Component& owner_;
  Runtime* runtime_ = nullptr;
  std::vector<std::unique_ptr<Task>> tasks_;
  int iterating_ = 0;
};

}  // namespace engine
