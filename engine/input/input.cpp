/*
 * Turns queued pointer, key and text events into a per-frame state. The Queue methods only store;
 * Sample then clears the one-frame flags, applies the events in order and puts those that would
 * hide a press or release into carry_ for the next frame. Held flags and the pointer position last
 * across frames, down and up flags for one. The static readers look up the current runtime's Input
 * on each call and give neutral values when there is none.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/strings.h"
#include "engine/log/log.h"

namespace engine {

Key KeyFromName(std::string_view name) {
  const std::string n = ToLower(name);
  if (n == "left") return Key::Left;
  if (n == "right") return Key::Right;
  if (n == "up") return Key::Up;
  if (n == "down") return Key::Down;
  if (n == "escape") return Key::Escape;
  if (n == "space") return Key::Space;
  if (n == "return" || n == "enter") return Key::Return;
  if (n == "backspace") return Key::Backspace;
  if (n == "enter") return Key::Return;
  if (n == "tab") return Key::Tab;
  if (n == "f11") return Key::F11;
  // Relies on A to Z standing in order in Key: "c" gives A + 2, which is C.
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (n[0] - 'a'));
  return Key::None;
}

void Input::QueuePointer(PointerAction action, float x, float y) {
  Event e;
  e.action = action;
  e.pos = {x, y};
  queue_.push_back(e);
}

void Input::QueueKey(Key key, bool pressed) {
  // Sample uses the key as an array index, and Count would lie one past the end.
  if (key == Key::None || key == Key::Count) return;
  Event e;
  e.isKey = true;
  e.key = key;
  e.pressed = pressed;
  queue_.push_back(e);
}

void Input::QueueText(std::string_view utf8) { typedQueue_.append(utf8); }

void Input::Sample() {
  // Text is taken whole each frame and does not pass through carry_, so it can arrive a frame
  // before a key event that was queued with it but held back.
  typed_.swap(typedQueue_);
  typedQueue_.clear();
  pointerDown_ = false;
  pointerUp_ = false;
  pointerCanceled_ = false;
  std::fill(std::begin(keyDown_), std::end(keyDown_), false);
  std::fill(std::begin(keyUp_), std::end(keyUp_), false);

  // Last frame's touch: gone once ended, otherwise stationary until it moves.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }

  // The lists trade places instead of being made anew, so they keep their capacity.
  std::vector<Event>& events = sampling_;
  // Must be empty before the swap, because carry_ receives its contents and has to start this
  // frame empty. Held-back events then stand ahead of the newly queued ones, which keeps the order
  // of arrival.
  events.clear();
  events.swap(carry_);
  events.insert(events.end(), queue_.begin(), queue_.end());
  queue_.clear();

  for (std::size_t i = 0; i < events.size(); ++i) {
    const Event& e = events[i];
    if (e.isKey) {
      const int k = static_cast<int>(e.key);
      // A key pressed and released within one frame reads down now and up next frame.
      if ((e.pressed && keyUp_[k]) || (!e.pressed && keyDown_[k])) {
        // Everything from this event on waits, not just this key, so that order is kept. For
        // press, release, press of one key, three frames read down, up, down.
        carry_.assign(events.begin() + static_cast<std::ptrdiff_t>(i), events.end());
        break;
      }
      // A repeated press of a held key, or a release of one that is not held, changes nothing.
      if (e.pressed && !keyHeld_[k]) {
        keyDown_[k] = true;
        keyHeld_[k] = true;
      } else if (!e.pressed && keyHeld_[k]) {
        keyUp_[k] = true;
        keyHeld_[k] = false;
      }
      continue;
    }
    const bool release = e.action == PointerAction::Up || e.action == PointerAction::Cancel;
    // Likewise a press and release of the pointer: later events wait for the next frame.
    if ((e.action == PointerAction::Down && pointerUp_) || (release && pointerDown_)) {
      carry_.assign(events.begin() + static_cast<std::ptrdiff_t>(i), events.end());
      break;
    }
    const Vec2 previous = pointerPos_;
    // Followed without a press too, so the position is right while the pointer only hovers.
    pointerPos_ = e.pos;
    if (e.action == PointerAction::Down && !pointerHeld_) {
      pointerDown_ = true;
      pointerHeld_ = true;
      touches_.clear();
      Touch t;
      t.fingerId = 0;
      t.position = e.pos;
      t.phase = TouchPhase::Began;
      touches_.push_back(t);
      lastTouchPos_ = e.pos;
    } else if (release && pointerHeld_) {
      // A cancel also counts as a release, so a reader that must tell them apart has to look at
      // pointerCanceled_ as well.
      pointerUp_ = true;
      pointerHeld_ = false;
      pointerCanceled_ = e.action == PointerAction::Cancel;
      for (Touch& t : touches_) {
        // Adds up over the frame: moves from 10 to 14 and then a release at 20 give 4 + 6 = 10.
        t.deltaPosition = t.deltaPosition + (e.pos - t.position);
        t.position = e.pos;
        t.phase = pointerCanceled_ ? TouchPhase::Canceled : TouchPhase::Ended;
      }
    } else if (pointerHeld_ && e.pos != previous) {
      // A move, or a repeated press, while held.
      for (Touch& t : touches_) {
        t.deltaPosition = t.deltaPosition + (e.pos - t.position);
        t.position = e.pos;
        // A touch that began this frame stays Began even if it also moved; its delta still carries
        // the movement.
        if (t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;
      }
    }
  }
}

namespace {
Input* CurrentInput() {
  Runtime* rt = Runtime::Current();
  return rt ? &rt->input() : nullptr;
}
// The input presses, touches and keys are read from: none while captured.
Input* GameInput() {
  Input* in = CurrentInput();
  return in && !in->captured() ? in : nullptr;
}
}  // namespace

// Capture hides the state but sampling goes on. A release during capture is not reported
// afterwards, while a button still held when capture ends reads as held again.
bool Input::GetMouseButtonDown(int button) {
  Input* in = GameInput();
  return in && in->mouseDown(button);
}
bool Input::GetMouseButton(int button) {
  Input* in = GameInput();
  return in && in->mouseHeld(button);
}
bool Input::GetMouseButtonUp(int button) {
  Input* in = GameInput();
  return in && in->mouseUp(button);
}
Vec2 Input::mousePosition() {
  Input* in = CurrentInput();
  return in ? in->pointer() : Vec2{};
}
int Input::touchCount() {
  Input* in = GameInput();
  return in ? static_cast<int>(in->touches().size()) : 0;
}
Touch Input::GetTouch(int index) {
  Input* in = GameInput();
  // While captured, every index is out of bounds. The empty Touch returned here has phase Began,
  // so callers should go by touchCount() first.
  if (!in || index < 0 || index >= static_cast<int>(in->touches().size())) {
    Log::Error("Input.GetTouch: index " + std::to_string(index) + " out of bounds");
    return {};
  }
  return in->touches()[static_cast<std::size_t>(index)];
}
bool Input::GetKeyDown(Key key) {
  Input* in = GameInput();
  return in && key != Key::Count && in->keyDown(key);
}
bool Input::GetKey(Key key) {
  Input* in = GameInput();
  return in && key != Key::Count && in->keyHeld(key);
}
bool Input::GetKeyUp(Key key) {
  Input* in = GameInput();
  return in && key != Key::Count && in->keyUp(key);
}
// Reads past the capture, unlike the key readers: typed text stays visible to the game.
std::string Input::inputString() {
  Input* in = CurrentInput();
  return in ? in->typed_ : std::string();
}
bool Input::multiTouchEnabled() {
  Input* in = CurrentInput();
  return in ? in->multiTouch : true;
}
void Input::SetMultiTouchEnabled(bool on) {
  if (Input* in = CurrentInput()) in->multiTouch = on;
}

}  // namespace engine
