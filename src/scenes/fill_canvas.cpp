/*
 * Copies the root canvas's size into the object's sizeDelta, and changes nothing when no canvas is
 * found.
 */
#include "scenes/fill_canvas.h"

#include "engine/ui/canvas.h"

namespace scenes {

void FillCanvas::Fit() {
  engine::Canvas* canvas = gameObject()->GetComponentInParent<engine::Canvas>();
  if (!canvas) return;
  const engine::Vec2 size = canvas->rootCanvas()->size();
  transform().sizeDelta = size;
}

}  // namespace scenes
