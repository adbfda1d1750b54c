// engine/input: pointer, touches and keys, sampled once at the start of each frame.
//
// Reading (game code):
//   engine::Input::GetMouseButtonDown(0) / GetMouseButton(0) / GetMouseButtonUp(0)
//   engine::Input::mousePosition()             screen pixels, (0, 0) bottom left, as the game expects
//   engine::Input::touchCount(), GetTouch(i)   the mouse acts as touch 0 (phases below)
//   engine::Input::GetKeyDown(Key::Left) / GetKey / GetKeyUp
//   engine::Input::multiTouchEnabled(), SetMultiTouchEnabled(b)
// While the input is captured (input.SetCaptured(true): a full-screen ad owns the screen) the
// static readers report no press, release, touch or key (mousePosition still follows the
// pointer); the instance readers, which the UI event system and the capturing owner use, still do.
//   engine::Input::inputString()               text typed this frame (UTF-8; "" when none)
//
// Feeding (backends and input scripts): the events of a frame are queued and applied at the
// next sampling, in order; a press and release within one frame still reads as down then up.
//   input.QueuePointer(PointerAction::Down|Move|Up|Cancel, x, y)   screen pixels, bottom-left origin
//   input.QueueKey(key, pressed)
//   input.QueueText(utf8)                                   typed text (window text-input events)
//   input.Sample()                                          called by the runtime each frame
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

enum class Key {
  None, Left, Right, Up, Down, Escape, Space, Return, Backspace, Tab, F11,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Count
};

// "left", "right", "up", "down", "escape", "space", "return" (or "enter"), "backspace", "tab",
// "f11" or a single letter.
Key KeyFromName(std::string_view name);

// Cancel ends a press without a release (focus lost): touch phase Canceled.
enum class PointerAction { Down, Move, Up, Cancel };

class Input {
 public:
  void QueuePointer(PointerAction action, float x, float y);
  void QueueKey(Key key, bool pressed);
  void QueueText(std::string_view utf8);
  void Sample();  // applies the queued events; start of each frame

  // Instance readers; the static readers below use the current runtime's Input.
  bool mouseDown(int button) const { return button == 0 && pointerDown_; }
  bool mouseHeld(int button) const { return button == 0 && pointerHeld_; }
  bool mouseUp(int button) const { return button == 0 && pointerUp_; }
  Vec2 pointer() const { return pointerPos_; }
  const std::vector<Touch>& touches() const { return touches_; }
  bool keyDown(Key k) const { return keyDown_[static_cast<int>(k)]; }
  bool keyHeld(Key k) const { return keyHeld_[static_cast<int>(k)]; }
  bool keyUp(Key k) const { return keyUp_[static_cast<int>(k)]; }
  bool multiTouch = true;
  bool pointerCanceled() const { return pointerCanceled_; }  // this frame's release was a cancel
  void SetCaptured(bool captured) { captured_ = captured; }
  bool captured() const { return captured_; }
  const std::string& typedText() const { return typed_; }

  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();
  static int touchCount();
  static Touch GetTouch(int index);
  static bool GetKeyDown(Key key);
  static bool GetKey(Key key);
  static bool GetKeyUp(Key key);
  static std::string inputString();
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool on);

 private:
  struct Event {
    bool isKey = false;
    PointerAction action = PointerAction::Move;
    Key key = Key::None;
    bool pressed = false;
    Vec2 pos;
  };
  std::vector<Event> queue_;
  std::vector<Event> carry_;  // events held back so a release after a press in the same frame reads next frame
  std::vector<Event> sampling_;  // the events being sampled
  std::string typedQueue_;  // text queued for the next sampling
  std::string typed_;       // text typed this frame
  bool pointerDown_ = false;
  bool pointerHeld_ = false;
  bool pointerUp_ = false;
  bool pointerCanceled_ = false;
  bool captured_ = false;
  Vec2 pointerPos_;
  Vec2 lastTouchPos_;
  std::vector<Touch> touches_;
  bool keyDown_[static_cast<int>(Key::Count)] = {};
  bool keyHeld_[static_cast<int>(Key::Count)] = {};
  bool keyUp_[static_cast<int>(Key::Count)] = {};
};

}  // namespace engine
