/*
 * Runs the click listeners and keeps the target graphic's tint in step with the button's state.
 * Setters only change fields; LateUpdate reads them and writes the matching tint.
 */
#include "engine/ui/button.h"

#include <exception>
#include <string>

#include "engine/core/guarded_call.h"
#include "engine/log/log.h"

namespace engine {

void ButtonClickedEvent::AddListener(std::function<void()> fn) {
  // Calling an empty std::function throws, so empty ones are never stored.
  if (fn) listeners_.push_back(std::move(fn));
}

void ButtonClickedEvent::RemoveAllListeners() { listeners_.clear(); }

void ButtonClickedEvent::Invoke() const {
  // A listener may add or remove listeners; run the ones registered now.
  std::vector<std::function<void()>> current = listeners_;
  for (const auto& fn : current) {
    GuardedCall(fn, [](const std::exception* e) {
      Log::Exception(e ? std::string("Button onClick listener threw: ") + e->what()
                       : std::string("Button onClick listener threw an unknown exception"));
    });
  }
}

Graphic* Button::Target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::LateUpdate() {
  Graphic* target = Target();
  if (!target) return;
  if (transition != ButtonTransition::ColorTint) {
    // Written on every update, so switching the transition away from ColorTint at run time also
    // removes the old tint.
    target->SetStateTint(Color::white());
    return;
  }
  // Disabled is tested first, so a button made non-interactable while held shows the disabled
  // colour.
  target->SetStateTint(!interactable ? disabledColor : pressed_ ? pressedColor : normalColor);
}

void Button::OnDisable() {
  // Without this reset, a button disabled while held would still count as pressed when enabled
  // again.
  pressed_ = false;
  if (Graphic* target = Target()) target->SetStateTint(Color::white());
}

}  // namespace engine
