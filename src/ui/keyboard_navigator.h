// KeyboardNavigator: Tab and Enter reach every button a player could tap. Tab moves a focus
// frame to the next reachable button (top to bottom, then left to right; Shift is not needed:
// it wraps); Enter presses the focused button. A button is reachable when it is active and
// interactable and a tap at its centre would reach it (a panel's veil hides what lies below).
// A pointer press or a focused button that became unreachable drops the focus.
//
//   KeyboardNavigator::Current()      the navigator of the scene (nullptr when none)
//   HasFocus()                        a button is focused: Enter belongs to the navigator
//   Focused()                         the focused button
//   m_Frame                           the focus frame (scene): four bars around the button
#pragma once

#include <array>

#include "engine/core/object.h"
#include "engine/ui/button.h"

namespace engine {
class Image;
}  // namespace engine

class KeyboardNavigator : public engine::Behaviour<KeyboardNavigator> {
 public:
  static KeyboardNavigator* Current() { return current_; }

  std::array<engine::Image*, 4> m_Frame{};  // top, bottom, left, right bars (scene)

  bool HasFocus() const { return focused_.get() != nullptr; }
  engine::Button* Focused() const { return focused_.get(); }
  void Focus(engine::Button* button);

  void Awake() override { current_ = this; }
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

 private:
  static inline KeyboardNavigator* current_ = nullptr;
  static bool Reachable(engine::Button& button);
  void Next();
  engine::Ref<engine::Button> focused_;
};
