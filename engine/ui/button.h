// engine/ui/button: a clickable control.
//
// A click is a press and a release of the primary pointer over the same button (the topmost
// raycast target under the pointer, or a child of the button, decides), while the button is
// interactable and active; the EventSystem (event_system.h) delivers it.
//
//   button->onClick.AddListener(fn), RemoveAllListeners(), Invoke(), listenerCount()
//   interactable                      false: no clicks, disabled tint
//   targetGraphic                     the graphic tinted by the transition; empty = the Graphic
//                                     on the button's own object
//   transition                        None or ColorTint (normalColor, pressedColor, disabledColor)
//   isPressed()                       held down by the pointer right now
// Copies made by Instantiate keep the listeners.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace engine {

class ButtonClickedEvent {
 public:
  void AddListener(std::function<void()> fn);
  void RemoveAllListeners();
  void Invoke() const;  // listeners in order; a throwing listener is logged, the rest still run
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

 private:
  std::vector<std::function<void()>> listeners_;
};

enum class ButtonTransition { None, ColorTint };

class Button : public Behaviour<Button> {
 public:
  ButtonClickedEvent onClick;
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  ButtonTransition transition = ButtonTransition::ColorTint;
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool isPressed() const { return pressed_; }
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

  // Used by the EventSystem.
  void SetPressed(bool pressed) { pressed_ = pressed; }
  void Press();  // invokes onClick when interactable

  void LateUpdate() override;  // applies the tint to the target graphic
  void OnDisable() override;

 private:
  Graphic* Target() const;
  bool pressed_ = false;
};

}  // namespace engine
