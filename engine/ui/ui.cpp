/*
 * Converts points between screen pixels, canvas units and world space, and finds the graphics
 * under a point. An object's local point is scaled, turned and moved into world space, then taken
 * into the canvas by undoing the canvas's own placement. Hit tests turn the pixel into canvas
 * units once per canvas and compare it with rect corners in that same space. Nothing is cached, so
 * each call sees the current transforms, screen size and scene.
 */
#include "engine/ui/ui.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/geometry.h"
#include "engine/ui/graphic.h"

namespace engine::UI {
namespace {

Vec2 ScreenCentre() {
  Runtime* rt = Runtime::Current();
  // Without a runtime the centre falls back to (0, 0), so conversions then measure from the bottom
  // left corner.
  if (!rt) return {0.0f, 0.0f};
  return {static_cast<float>(rt->screenWidth()) * 0.5f, static_cast<float>(rt->screenHeight()) * 0.5f};
}

// Calls fn for each active root canvas below obj, in hierarchy order.
template <class F>
void ForEachRootCanvas(GameObject& obj, F&& fn) {
  if (!obj.activeSelf() || obj.destroyed()) return;
  // A disabled canvas does not end the walk, so an enabled canvas beneath it is passed to fn as a
  // root.
  if (Canvas* c = obj.GetComponent<Canvas>(); c && c->enabled()) {
    fn(*c);
    return;  // nested canvases belong to this one
  }
  for (const auto& child : obj.children()) ForEachRootCanvas(*child, fn);
}

// Appends without clearing, so one list can gather the canvases of several scene roots.
void CollectRoots(GameObject& obj, std::vector<Canvas*>& out) {
  ForEachRootCanvas(obj, [&](Canvas& c) { out.push_back(&c); });
}

}  // namespace

Vec2 WorldToCanvas(const Canvas& canvas, Vec3 worldPos) {
  const Transform& ct = canvas.transform();
  Vec3 origin = ct.position();
  Vec3 scale = ct.lossyScale();
  Vec2 d{worldPos.x - origin.x, worldPos.y - origin.y};
  // Undoes the canvas placement in reverse: offset, turn, then scale. With the canvas at (100,
  // 50), unturned and at scale 2, world (140, 80) gives (40, 30), then (20, 15). An axis with zero
  // scale yields 0 instead of a division by zero.
  d = ui_detail::Rotate(d, -ct.worldRotationZ());
  return {scale.x != 0.0f ? d.x / scale.x : 0.0f, scale.y != 0.0f ? d.y / scale.y : 0.0f};
}

Vec3 CanvasToWorld(const Canvas& canvas, Vec2 canvasPoint) {
  const Transform& ct = canvas.transform();
  const Vec3 origin = ct.position();
  const Vec3 scale = ct.lossyScale();
  // Scales before turning, the reverse of WorldToCanvas: (20, 15) at scale 2 is (40, 30) from the
  // canvas origin.
  const Vec2 d = ui_detail::Rotate({canvasPoint.x * scale.x, canvasPoint.y * scale.y}, ct.worldRotationZ());
  return {origin.x + d.x, origin.y + d.y, origin.z};
}

Vec3 ScreenAlignedPosition(const Transform& anchor, const Transform& mover) {
  Canvas* from = anchor.gameObject().GetComponentInParent<Canvas>();
  Canvas* to = mover.gameObject().GetComponentInParent<Canvas>();
  if (from) from = from->rootCanvas();
  if (to) to = to->rootCanvas();
  const Vec3 world = anchor.position();
  // Tested after the rootCanvas() calls, so a null from either lookup ends here. Canvases under
  // one root share a scale, so the world position can be used unchanged.
  if (!from || !to || from == to) return world;
  // The pixel is the common ground: 10 units right of centre at scale factor 2 is 20 pixels, which
  // is 20 units on a canvas at factor 1.
  const Vec2 screen = CanvasToScreen(*from, WorldToCanvas(*from, world));
  return CanvasToWorld(*to, ScreenToCanvas(*to, screen));
}

Vec2 ScreenToCanvas(const Canvas& canvas, Vec2 screenPx) {
  float s = canvas.scaleFactor();
  Vec2 c = ScreenCentre();
  // Canvas (0, 0) is the screen centre. On a 1280 x 720 screen at factor 2, pixel (840, 460)
  // becomes (100, 50).
  return {(screenPx.x - c.x) / s, (screenPx.y - c.y) / s};
}

Vec2 CanvasToScreen(const Canvas& canvas, Vec2 canvasPoint) {
  float s = canvas.scaleFactor();
  Vec2 c = ScreenCentre();
  return {c.x + canvasPoint.x * s, c.y + canvasPoint.y * s};
}

Placement PlacementOf(const Transform& t) { return {t.position(), t.lossyScale(), t.worldRotationZ()}; }

Vec2 PlacedToCanvas(const Canvas& canvas, const Placement& placement, Vec2 local) {
  const Vec3 scale = placement.scale;
  // Scale must come before rotation, as it acts along the object's own axes: (10, 0) at scale (2,
  // 1) turned 90 degrees ends 20 from the pivot, but only 10 if turned first.
  Vec2 v = ui_detail::Rotate({local.x * scale.x, local.y * scale.y}, placement.rotation);
  const Vec3 pos = placement.position;
  return WorldToCanvas(canvas, {pos.x + v.x, pos.y + v.y, pos.z});
}

Vec2 LocalToCanvas(const Transform& t, const Canvas& canvas, Vec2 local) {
  return PlacedToCanvas(canvas, PlacementOf(t), local);
}

std::array<Vec2, 4> RectCorners(const Transform& t, const Canvas& canvas) {
  const Placement placement = PlacementOf(t);
  float w = t.sizeDelta.x;
  float h = t.sizeDelta.y;
  // The local frame has its origin at the pivot: a width of 200 with pivot.x 0.5 spans -100 to
  // 100, and with pivot.x 0 spans 0 to 200.
  float x0 = -t.pivot.x * w;
  float y0 = -t.pivot.y * h;
  const Vec2 local[4] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
  std::array<Vec2, 4> out;
  for (std::size_t i = 0; i < 4; ++i) out[i] = PlacedToCanvas(canvas, placement, local[i]);
  return out;
}

std::vector<Canvas*> RootCanvases() {
  std::vector<Canvas*> out;
  RootCanvases(out);
  return out;
}

void RootCanvases(std::vector<Canvas*>& out) {
  out.clear();
  for (const auto& root : SceneRoots()) CollectRoots(*root, out);
  // Stable by sortOrder: an insertion sort, as the few canvases are mostly in order already.
  for (std::size_t i = 1; i < out.size(); ++i)
    for (std::size_t j = i; j > 0 && out[j]->sortOrder < out[j - 1]->sortOrder; --j) std::swap(out[j], out[j - 1]);
}

std::vector<Graphic*> RaycastAll(Vec2 screenPx) {
  std::vector<Graphic*> hits;
  std::vector<Canvas*> canvases = RootCanvases();
  // Canvases are walked from last drawn to first, and each canvas's hits are appended in reverse
  // too, so the whole list runs from top to bottom.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas& canvas = **it;
    Vec2 p = ScreenToCanvas(canvas, screenPx);
    std::vector<Graphic*> inCanvas;
    ForEachDrawn(canvas, [&](Graphic& g) {
      if (g.raycastTarget && ui_detail::QuadContains(RectCorners(g.transform(), canvas), p)) inCanvas.push_back(&g);
    });
    hits.insert(hits.end(), inCanvas.rbegin(), inCanvas.rend());
  }
  return hits;
}

Graphic* Raycast(Vec2 screenPx) {
  // The first of RaycastAll without making its lists: the canvas drawn last among those hit
  // (highest sortOrder, then the later in the hierarchy), and in it the graphic drawn last.
  Graphic* top = nullptr;
  int topOrder = 0;
  for (const auto& root : SceneRoots()) {
    ForEachRootCanvas(*root, [&](Canvas& canvas) {
      // Only a strictly lower order is skipped, so among equal orders the later canvas in the
      // hierarchy wins, as the stable sort in RootCanvases would have it.
      if (top && canvas.sortOrder < topOrder) return;
      const Vec2 p = ScreenToCanvas(canvas, screenPx);
      Graphic* last = nullptr;
      ForEachDrawn(canvas, [&](Graphic& g) {
        if (g.raycastTarget && ui_detail::QuadContains(RectCorners(g.transform(), canvas), p)) last = &g;
      });
      // A canvas with no hit leaves top and topOrder alone, so an empty area of a high canvas does
      // not hide a hit on a lower one.
      if (!last) return;
      top = last;
      topOrder = canvas.sortOrder;
    });
  }
  return top;
}

bool IsPointerOverUI(Vec2 screenPx) { return Raycast(screenPx) != nullptr; }

bool IsPointerOverUI() {
  if (!Runtime::Current()) return false;
  return IsPointerOverUI(Input::mousePosition());
}

}  // namespace engine::UI
