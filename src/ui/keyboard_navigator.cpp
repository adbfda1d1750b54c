/*
 * Moves a keyboard focus among the scene's buttons and draws a frame around the focused one.
 * Update first drops a focus that no longer holds, then handles Tab, then the press; LateUpdate
 * places the bars from the result. Both work on focused_, and the candidates are gathered afresh
 * on every Tab, so buttons that appear or vanish need no registration.
 */
#include "ui/keyboard_navigator.h"

#include <algorithm>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/ui.h"

namespace {

constexpr float kFrameWidth = 6.0f;  // canvas units
constexpr float kFramePad = 4.0f;
constexpr float kRowTolerance = 8.0f;  // screen pixels: centres this close in height share a row

// The button's centre in screen pixels.
bool Centre(engine::Button& button, engine::Vec2& out) {
  engine::Graphic* graphic = button.gameObject()->GetComponent<engine::Graphic>();
  // A button without a Graphic, or whose Graphic has no canvas, has no centre to test and so
  // counts as unreachable.
  engine::Canvas* canvas = graphic ? graphic->canvas() : nullptr;
  if (!canvas) return false;
  const auto corners = engine::UI::RectCorners(button.transform(), *canvas);
  // Corners 0 and 2 lie on a diagonal, so their mean is the centre: (10, 20) and (110, 60) give
  // (60, 40).
  const engine::Vec2 mid{(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
  out = engine::UI::CanvasToScreen(*canvas, mid);
  return true;
}

// Reachable (see the header), with the centre it was tested at.
bool ReachableAt(engine::Button& button, engine::Vec2& centre) {
  if (!button.IsInteractable() || !Centre(button, centre)) return false;
  engine::Graphic* hit = engine::UI::Raycast(centre);
  // The ray may hit a child of the button, such as its label, so the search climbs to the nearest
  // Button; one that belongs to something else means the tap would not arrive here.
  return hit && hit->gameObject()->GetComponentInParent<engine::Button>() == &button;
}

}  // namespace

void KeyboardNavigator::OnDestroy() {
  // Cleared only while it still points here, so that destroying an old navigator doesn't wipe out
  // one that woke later.
  if (current_ == this) current_ = nullptr;
}

bool KeyboardNavigator::Reachable(engine::Button& button) {
  engine::Vec2 centre;
  return ReachableAt(button, centre);
}

void KeyboardNavigator::Focus(engine::Button* button) { focused_ = button; }

void KeyboardNavigator::Next() {
  struct Entry {
    engine::Button* button;
    engine::Vec2 at;
  };
  std::vector<Entry> reachable;
  for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
    engine::Vec2 at;
    if (ReachableAt(*button, at)) reachable.push_back({button, at});
  }
  if (reachable.empty()) {
    focused_ = nullptr;
    return;
  }
  // Reading order: rows from the top (screen y grows upwards), then left to right.
  std::stable_sort(reachable.begin(), reachable.end(), [](const Entry& a, const Entry& b) {
    if (std::abs(a.at.y - b.at.y) > kRowTolerance) return a.at.y > b.at.y;
    return a.at.x < b.at.x;
  });
  // Index 0 stands when nothing is focused or the focused button isn't in the list. Otherwise the
  // modulo wraps: with 3 entries and the focus on index 2, (2 + 1) % 3 gives 0.
  std::size_t next = 0;
  for (std::size_t i = 0; i < reachable.size(); ++i)
    if (reachable[i].button == focused_.get()) next = (i + 1) % reachable.size();
  focused_ = reachable[next].button;
}

void KeyboardNavigator::Update() {
  using engine::Input;
  if (Input::GetMouseButtonDown(0)) focused_ = nullptr;
  // Checked before the keys are read, so Return can't press a button that has since been covered
  // or disabled, and Tab then starts from the top.
  if (engine::Button* button = focused_.get(); button && !Reachable(*button)) focused_ = nullptr;
  if (Input::GetKeyDown(engine::Key::Tab)) Next();
  if (engine::Button* button = focused_.get();
      button && (Input::GetKeyDown(engine::Key::Return) || Input::GetKeyDown(engine::Key::Space)))
    button->Press();
}

void KeyboardNavigator::LateUpdate() {
  engine::Button* button = focused_.get();
  for (engine::Image* bar : m_Frame)
    if (bar && bar->gameObject()->activeSelf() != (button != nullptr)) bar->gameObject()->SetActive(button != nullptr);
  // The top bar is required because its canvas serves for all four; the other bars may be missing.
  if (!button || !m_Frame[0]) return;
  // The frame's canvas is the navigator's; the button's rectangle is measured in its own.
  engine::Graphic* graphic = button->gameObject()->GetComponent<engine::Graphic>();
  engine::Canvas* from = graphic ? graphic->canvas() : nullptr;
  engine::Canvas* to = m_Frame[0]->canvas();
  if (!from || !to) return;
  const auto corners = engine::UI::RectCorners(button->transform(), *from);
  auto convert = [&](engine::Vec2 p) {
    // Screen pixels are the common ground of the two canvases, whose units may differ in scale.
    return engine::UI::ScreenToCanvas(*to, engine::UI::CanvasToScreen(*from, p));
  };
  const engine::Vec2 lo = convert(corners[0]), hi = convert(corners[2]);
  const float x0 = lo.x - kFramePad, y0 = lo.y - kFramePad, x1 = hi.x + kFramePad, y1 = hi.y + kFramePad;
  const float w = x1 - x0, h = y1 - y0;
  auto place = [](engine::Image* bar, float x, float y, float bw, float bh) {
    if (!bar) return;
    bar->transform().localPosition = {x, y, 0.0f};
    bar->transform().sizeDelta = {bw, bh};
  };
  // Bars are centred on the padded edges and lengthened by one bar width so that the corners
  // close. A button from (100, 50) to (200, 90) pads to (96, 46) and (204, 94), so the top bar is
  // 114 by 6 at (150, 94).
  place(m_Frame[0], x0 + w / 2, y1, w + kFrameWidth, kFrameWidth);
  place(m_Frame[1], x0 + w / 2, y0, w + kFrameWidth, kFrameWidth);
  place(m_Frame[2], x0, y0 + h / 2, kFrameWidth, h + kFrameWidth);
  place(m_Frame[3], x1, y0 + h / 2, kFrameWidth, h + kFrameWidth);
}
