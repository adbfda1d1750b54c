// tovar::ColorGradient: colour keys along 0..1, evaluated with linear blending.
//
//   ColorGradient g{{{0.0f, red}, {1.0f, blue}}};
//   g.Evaluate(t)         t clamped to 0..1; before the first key its colour, after the last key
//                         its colour, between two keys the blend of both; white with no keys
//   g.keys                the keys (sorted by time when evaluated; equal times keep their order)
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/math.h"

namespace tovar {

struct ColorGradientKey {
  float time = 0.0f;                    // 0..1
  engine::Color color = engine::Color::white();
};

struct ColorGradient {
  std::vector<ColorGradientKey> keys;

  engine::Color Evaluate(float t) const {
    if (keys.empty()) return engine::Color::white();
    std::vector<ColorGradientKey> sorted = keys;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ColorGradientKey& a, const ColorGradientKey& b) { return a.time < b.time; });
    t = engine::Mathf::Clamp01(t);
    if (t <= sorted.front().time) return sorted.front().color;
    for (std::size_t i = 1; i < sorted.size(); ++i) {
      const ColorGradientKey& from = sorted[i - 1];
      const ColorGradientKey& to = sorted[i];
      if (t > to.time) continue;
      const float span = to.time - from.time;
      const float blend = span > 0.0f ? (t - from.time) / span : 1.0f;
      return engine::Mathf::Lerp(from.color, to.color, blend);
    }
    return sorted.back().color;
  }
};

}  // namespace tovar
