/*
 * Answers pointer hits by finding the control's root canvas and testing the rectangle's corners
 * there; without a canvas nothing is hit.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/canvas.h"
#include "engine/ui/geometry.h"
#include "engine/ui/ui.h"

namespace engine {

Canvas* Graphic::canvas() const {
  Canvas* c = gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
  return c ? c->rootCanvas() : nullptr;
}

bool Graphic::Raycast(Vec2 canvasPoint) const {
  const Canvas* c = canvas();
  if (!c) return false;
  return ui_detail::QuadContains(UI::RectCorners(transform(), *c), canvasPoint);
}

}  // namespace engine
