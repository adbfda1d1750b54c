// engine/ui/ui: canvas geometry, conversions and pointer hit tests.
//
// Screen points are pixels with (0, 0) at the bottom left, as engine::Input reports them.
//
//   engine::UI::ScreenToCanvas(canvas, screenPx)    -> canvas units (root canvas space)
//   engine::UI::CanvasToScreen(canvas, canvasPoint) -> screen pixels
//   engine::UI::WorldToCanvas(canvas, worldPos)     Transform::position() -> canvas space
//   engine::UI::CanvasToWorld(canvas, canvasPoint)  the inverse of WorldToCanvas (z 0 in the canvas)
//   engine::UI::ScreenAlignedPosition(anchor, mover) the world position that puts mover on the screen
//                                                   point of anchor, across canvases of different
//                                                   scales (world units are canvas units, so a
//                                                   world position does not carry between canvases);
//                                                   anchor's own position when either has no canvas
//   engine::UI::LocalToCanvas(transform, canvas, local)  a point of an object's local frame (units
//                                                   from its pivot point, before its scale)
//   engine::UI::PlacementOf(transform)              its world placement read once, then
//   engine::UI::PlacedToCanvas(canvas, placement, local)  the same as LocalToCanvas for many points
//   engine::UI::RectCorners(transform, canvas)      the 4 corners of a UI rect in canvas space
//                                                   (bottom-left, bottom-right, top-right, top-left)
//   engine::UI::RootCanvases()                      active root canvases in draw order
//   engine::UI::RootCanvases(out)                   the same into out (its capacity is kept)
//   engine::UI::Raycast(screenPx)                   topmost raycast-target graphic, or nullptr
//   engine::UI::RaycastAll(screenPx)                every hit, topmost first
//   engine::UI::IsPointerOverUI()                   the primary pointer is over a raycast target
//   engine::UI::IsPointerOverUI(screenPx)
//   engine::UI::ForEachDrawn(canvas, fn)            graphics of a canvas in draw order (active, enabled),
//                                                   fn(Graphic&) called in place (the renderer's walk)
#pragma once

#include <array>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace ui_detail {
// By index: a callback that adds components or children leaves the pass valid (they are
// visited or not; destroys are deferred).
template <class Fn>
void VisitDrawn(GameObject& obj, Fn& fn) {
  if (!obj.activeSelf() || obj.destroyed()) return;
  const auto& components = obj.components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    Graphic* g = components[i]->asGraphic();
    if (g && g->enabled() && !g->destroyed()) fn(*g);
  }
  const auto& children = obj.children();
  for (std::size_t i = 0; i < children.size(); ++i) VisitDrawn(*children[i], fn);
}
}  // namespace ui_detail

namespace UI {
Vec2 ScreenToCanvas(const Canvas& canvas, Vec2 screenPx);
Vec2 CanvasToScreen(const Canvas& canvas, Vec2 canvasPoint);
Vec2 WorldToCanvas(const Canvas& canvas, Vec3 worldPos);
Vec3 CanvasToWorld(const Canvas& canvas, Vec2 canvasPoint);
Vec3 ScreenAlignedPosition(const Transform& anchor, const Transform& mover);
Vec2 LocalToCanvas(const Transform& transform, const Canvas& canvas, Vec2 local);
struct Placement {
  Vec3 position;
  Vec3 scale;
  float rotation = 0.0f;  // degrees
};
Placement PlacementOf(const Transform& transform);
Vec2 PlacedToCanvas(const Canvas& canvas, const Placement& placement, Vec2 local);
std::array<Vec2, 4> RectCorners(const Transform& transform, const Canvas& canvas);
std::vector<Canvas*> RootCanvases();
void RootCanvases(std::vector<Canvas*>& out);
Graphic* Raycast(Vec2 screenPx);
std::vector<Graphic*> RaycastAll(Vec2 screenPx);
bool IsPointerOverUI();
bool IsPointerOverUI(Vec2 screenPx);

template <class Fn>
void ForEachDrawn(Canvas& canvas, Fn&& fn) {
  if (canvas.gameObject()) engine::ui_detail::VisitDrawn(*canvas.gameObject(), fn);
}
}  // namespace UI

}  // namespace engine
