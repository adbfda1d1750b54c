/*
 * Derives the number of screen pixels per canvas unit and keeps each root canvas's rectangle at
 * the resulting size. Nested canvases use the scaler of their topmost canvas, so a whole tree
 * shares one factor.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"

namespace engine {
namespace {

Vec2 ScreenSize() {
  Runtime* rt = Runtime::Current();
  // A zero size makes ScaleFactorFor() return 1, so size() comes out as zero without dividing by
  // zero.
  if (!rt) return {0.0f, 0.0f};
  return {static_cast<float>(rt->screenWidth()), static_cast<float>(rt->screenHeight())};
}

}  // namespace

float Canvas::scaleFactor() const {
  const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
  const CanvasScaler* scaler = root->gameObject()->GetComponent<CanvasScaler>();
  if (!scaler) return 1.0f;
  Vec2 screen = ScreenSize();
  return scaler->ScaleFactorFor(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

Vec2 Canvas::size() const {
  return ScreenSize() / scaleFactor();
}

bool Canvas::isRootCanvas() const {
  GameObject* p = gameObject()->parent();
  return !p || !p->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // Climbs all the way up instead of stopping at the first Canvas; the last one found is the
  // topmost.
  for (GameObject* o = gameObject()->parent(); o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>()) root = c;
  return root;
}

void Canvas::RefreshRect() {
  if (!gameObject() || !Runtime::Current() || !isRootCanvas()) return;
  transform().sizeDelta = size();
  transform().pivot = {0.5f, 0.5f};
}

float CanvasScaler::ScaleFactorFor(int screenWidth, int screenHeight) const {
  // Also keeps log2 away from zero and the returned factor above zero, which size() divides by.
  if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
    return 1.0f;
  const float byWidth = static_cast<float>(screenWidth) / referenceResolution.x;
  const float byHeight = static_cast<float>(screenHeight) / referenceResolution.y;
  // With an 800 x 600 reference on a 1600 x 900 screen the ratios are 2 and 1.5: Expand takes 1.5,
  // Shrink takes 2.
  if (screenMatchMode == ScreenMatchMode::Expand) return std::min(byWidth, byHeight);
  if (screenMatchMode == ScreenMatchMode::Shrink) return std::max(byWidth, byHeight);
  // Blending logarithms treats doubling and halving as equal steps: ratios 2 and 0.5 at match 0.5
  // give exp2(0) = 1, where a plain average would give 1.25.
  float logWidth = std::log2(byWidth);
  float logHeight = std::log2(byHeight);
  float match = Mathf::Clamp01(matchWidthOrHeight);
  return std::exp2(Mathf::Lerp(logWidth, logHeight, match));
}

}  // namespace engine
