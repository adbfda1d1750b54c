/*
 * Turns presses and releases of the primary pointer into button clicks. Process() remembers the
 * button under the press and clicks it only if the release lands on the same one.
 */
#include "engine/ui/event_system.h"

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

EventSystem* g_current = nullptr;

// The button a press at this point would go to: the topmost raycast target decides.
Button* ButtonUnder(Vec2 screenPx) {
  Graphic* hit = UI::Raycast(screenPx);
  // A hit graphic with no button above it also yields null, so it blocks any button behind it.
  if (!hit) return nullptr;
  Button* button = hit->gameObject()->GetComponentInParent<Button>();
  return button && button->isActiveAndEnabled() ? button : nullptr;
}

}  // namespace

EventSystem::EventSystem(Runtime& runtime) : runtime_(runtime) {
  hook_ = runtime_.AddHook(Phase::PreUpdate, [this] { Process(); }, -100);
  g_current = this;
}

EventSystem::~EventSystem() {
  runtime_.RemoveHook(hook_);
  if (g_current == this) g_current = nullptr;
}

EventSystem* EventSystem::Current() { return g_current; }

void EventSystem::Process() {
  const Input& input = runtime_.input();
  Vec2 pos = input.pointer();
  if (input.mouseDown(0)) {
    // If a press arrives while a button is still held, that button is let go first, or it would
    // stay pressed.
    if (Button* old = pressed_.get()) old->SetPressed(false);
    Button* button = ButtonUnder(pos);
    pressed_ = button;
    if (button) button->SetPressed(true);
  }
  // Not an else branch: a press and release within the same frame still make a click.
  if (input.mouseUp(0)) {
    Button* pressed = pressed_.get();
    // Cleared before Press(), whose listeners can run arbitrary code, so no held button is left
    // over from this click.
    pressed_ = nullptr;
    if (pressed) {
      pressed->SetPressed(false);
      if (ButtonUnder(pos) == pressed) pressed->Press();
    }
  }
}

}  // namespace engine
