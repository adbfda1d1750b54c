// engine/ui/event_system: turns the primary pointer into button clicks.
//
// One per runtime, created by whoever composes the engine (the application, test fixtures).
// Each frame (a Phase::PreUpdate hook, before Update): on a press, the topmost raycast target
// under the pointer picks the Button it belongs to (itself or the nearest parent); a plain
// raycast target on top blocks what lies below. On the release, that button's onClick runs
// when the pointer is still over it (Unity semantics). Releasing elsewhere clicks nothing.
//
//   engine::EventSystem events(runtime);
//   engine::EventSystem::Current()
//   events.pressedButton()             the button held down, or nullptr
#pragma once

#include "engine/core/object.h"
#include "engine/ui/button.h"

namespace engine {

class Runtime;
class Button;

class EventSystem {
 public:
  explicit EventSystem(Runtime& runtime);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  static EventSystem* Current();
  Button* pressedButton() const { return pressed_.get(); }

 private:
  void Process();
  Runtime& runtime_;
  int hook_ = 0;
  Ref<Button> pressed_;
};

}  // namespace engine
