/*
 * Turns vectors and tests points for UI rectangles, working on its arguments alone.
 */
#include "engine/ui/geometry.h"

#include <cmath>

namespace engine::ui_detail {

Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0.0f) return v;
  float r = degrees * Mathf::Deg2Rad;
  float c = std::cos(r);
  float s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool QuadContains(const std::array<Vec2, 4>& quad, Vec2 p) {
  bool anyPositive = false;
  bool anyNegative = false;
  float area = 0.0f;
  for (std::size_t i = 0; i < 4; ++i) {
    Vec2 a = quad[i];
    Vec2 b = quad[(i + 1) % 4];
    // Positive when p lies left of the edge from a to b. Mixed signs put p outside; zero, on an
    // edge, still counts as inside.
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    area += a.x * b.y - b.x * a.y;
    if (cross > 0.0f) anyPositive = true;
    if (cross < 0.0f) anyNegative = true;
  }
  if (std::fabs(area) < 1e-9f) return false;  // collapsed (zero size or scale)
  return !(anyPositive && anyNegative);
}

}  // namespace engine::ui_detail
