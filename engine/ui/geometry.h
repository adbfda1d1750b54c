// engine/ui/geometry: internal helpers for UI rectangles in canvas space.
#pragma once

#include <array>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine::ui_detail {

Vec2 Rotate(Vec2 v, float degrees);
// True when p lies inside the convex quad (corners in order, either winding).
bool QuadContains(const std::array<Vec2, 4>& quad, Vec2 p);

}  // namespace engine::ui_detail
