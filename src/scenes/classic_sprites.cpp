/*
 * Draws sprites in memory as RGBA bytes. Each public function makes a transparent buffer, has
 * Paint() lay one or two coloured shapes over it and hands the bytes to Sprite::FromPixels(). A
 * shape is a coverage function that Paint() calls with a pixel centre and that answers 0 to 1, so
 * soft edges come from the shape while blending stays in one place. The order of the Paint() calls
 * is the stacking order: the knob goes over the pill, the cells over the board.
 */
#include "scenes/classic_sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

#include "engine/ui/sprite.h"

namespace scenes {
namespace {

constexpr engine::Color kSwitchOn{0.56f, 0.76f, 0.42f, 1.0f};
constexpr engine::Color kSwitchOff{0.77f, 0.74f, 0.71f, 1.0f};
constexpr engine::Color kKnob{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kKnobInset = 5.0f;  // pixels between the knob and the pill's edge
constexpr int kStarCount = 3;
constexpr float kStarOuter = 44.0f;
constexpr float kStarInner = 18.0f;
constexpr int kSamples = 4;  // per axis, for the stars' edges

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Coverage 0..1 of a pixel centre by a rounded rectangle filling w x h with corner radius r.
float RoundedCoverage(float x, float y, float w, float h, float r) {
  // The nearest point of the inner rectangle, inset by r, turns edges and corners into one
  // distance test. std::clamp needs r to be at most half of w and of h. With w = 100 and r = 8, x
  // = 0.5 in a middle row gives cx = 8, d = 7.5 and coverage 1; x = -0.5 gives d = 8.5 and
  // coverage 0.
  const float cx = std::clamp(x, r, w - r);
  const float cy = std::clamp(y, r, h - r);
  const float d = std::hypot(x - cx, y - cy);
  return std::clamp(r - d + 0.5f, 0.0f, 1.0f);
}

// Paints colour over the picture with the coverage of each pixel (source-over).
void Paint(std::vector<std::uint8_t>& rgba, int w, int h, engine::Color colour,
           const std::function<float(float, float)>& coverage) {
  for (int py = 0; py < h; ++py) {
    for (int px = 0; px < w; ++px) {
      const float a = coverage(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f) * colour.a;
      // Skipping uncovered pixels also keeps oa, which mix() divides by, above zero.
      if (a <= 0.0f) continue;
      std::uint8_t* p = &rgba[static_cast<std::size_t>((py * w + px) * 4)];
      const float da = p[3] / 255.0f;
      // The buffer holds straight, not premultiplied, alpha, so mix() divides the weighted colours
      // by oa. White at a = 0.5 over opaque black gives oa = 1 and 0.5, stored as 128; over an
      // empty pixel da is 0 and the colour stays as it is.
      const float oa = a + da * (1.0f - a);
      auto mix = [&](int i, float c) { return (c * a + (p[i] / 255.0f) * da * (1.0f - a)) / oa; };
      p[0] = Byte(mix(0, colour.r));
      p[1] = Byte(mix(1, colour.g));
      p[2] = Byte(mix(2, colour.b));
      p[3] = Byte(oa);
    }
  }
}

// Whether a point lies inside a five-pointed star centred at (cx, cy), point up.
bool InStar(float x, float y, float cx, float cy) {
  std::array<float, 20> poly{};
  // Outer and inner corners alternate every 36 degrees from straight up; the sine is subtracted
  // because y grows downwards.
  for (int i = 0; i < 10; ++i) {
    const float radius = i % 2 == 0 ? kStarOuter : kStarInner;
    const float angle = std::numbers::pi_v<float> / 2.0f + static_cast<float>(i) * std::numbers::pi_v<float> / 5.0f;
    poly[static_cast<std::size_t>(2 * i)] = cx + radius * std::cos(angle);
    poly[static_cast<std::size_t>(2 * i + 1)] = cy - radius * std::sin(angle);
  }
  bool inside = false;
  // Even-odd test: each edge that a ray to the right crosses flips the answer. j trails i and
  // starts at 9 to close the outline. The first condition rules out horizontal edges, so yj - yi
  // is not zero in the division.
  for (int i = 0, j = 9; i < 10; j = i++) {
    const float xi = poly[static_cast<std::size_t>(2 * i)], yi = poly[static_cast<std::size_t>(2 * i + 1)];
    const float xj = poly[static_cast<std::size_t>(2 * j)], yj = poly[static_cast<std::size_t>(2 * j + 1)];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

}  // namespace

std::shared_ptr<engine::Sprite> RoundedRectSprite(int width, int height, float radius) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4), 0);
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  Paint(rgba, width, height, engine::Color::white(), [&](float x, float y) { return RoundedCoverage(x, y, w, h, radius); });
  return engine::Sprite::FromPixels(width, height, std::move(rgba), "rounded");
}

std::shared_ptr<engine::Sprite> SwitchSprite(bool on) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSwitchWidth * kSwitchHeight * 4), 0);
  const float w = static_cast<float>(kSwitchWidth);
  const float h = static_cast<float>(kSwitchHeight);
  Paint(rgba, kSwitchWidth, kSwitchHeight, on ? kSwitchOn : kSwitchOff,
        [&](float x, float y) { return RoundedCoverage(x, y, w, h, h / 2.0f); });
  // The knob's radius is 28 - 5 = 23, and its centre is that of a pill end: x = 76 when on, 28
  // when off.
  const float knob = h / 2.0f - kKnobInset;
  const float kx = on ? w - h / 2.0f : h / 2.0f;
  Paint(rgba, kSwitchWidth, kSwitchHeight, kKnob,
        [&](float x, float y) { return std::clamp(knob - std::hypot(x - kx, y - h / 2.0f) + 0.5f, 0.0f, 1.0f); });
  return engine::Sprite::FromPixels(kSwitchWidth, kSwitchHeight, std::move(rgba), on ? "switch_on" : "switch_off");
}

std::shared_ptr<engine::Sprite> StarsSprite(engine::Color colour) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kStarsWidth * kStarsHeight * 4), 0);
  const float step = static_cast<float>(kStarsWidth) / kStarCount;
  const float cy = static_cast<float>(kStarsHeight) / 2.0f + 3.0f;  // the points' mass sits low
  Paint(rgba, kStarsWidth, kStarsHeight, colour, [&](float x, float y) {
    // A pixel is tested only against the star of its own 100-pixel column: x = 130.5 gives column
    // 1 and cx = 150. This needs stars narrower than a column.
    const float cx = step * (std::floor(x / step) + 0.5f);
    int hits = 0;
    for (int sy = 0; sy < kSamples; ++sy)
      for (int sx = 0; sx < kSamples; ++sx)
        if (InStar(x - 0.5f + (static_cast<float>(sx) + 0.5f) / kSamples,
                   y - 0.5f + (static_cast<float>(sy) + 0.5f) / kSamples, cx, cy))
          ++hits;
    return static_cast<float>(hits) / (kSamples * kSamples);
  });
  return engine::Sprite::FromPixels(kStarsWidth, kStarsHeight, std::move(rgba), "stars");
}

std::shared_ptr<engine::Sprite> BoardSprite(const BoardLook& board) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(board.size * board.size * 4), 0);
  const float size = static_cast<float>(board.size);
  Paint(rgba, board.size, board.size, board.colour,
        [&](float x, float y) { return RoundedCoverage(x, y, size, size, board.radius); });
  const float cell = static_cast<float>(board.cell);
  const float pitch = static_cast<float>(board.cell + board.gap);
  const float gap = static_cast<float>(board.gap);
  Paint(rgba, board.size, board.size, board.cellColour, [&](float x, float y) {
    // Local to the cell the point falls in (gaps belong to no cell).
    const float cx = std::fmod(x - gap / 2.0f, pitch) - gap / 2.0f;
    const float cy = std::fmod(y - gap / 2.0f, pitch) - gap / 2.0f;
    if (x < gap / 2.0f || y < gap / 2.0f || x > size - gap / 2.0f || y > size - gap / 2.0f) return 0.0f;
    return RoundedCoverage(cx, cy, cell, cell, board.cellRadius);
  });
  return engine::Sprite::FromPixels(board.size, board.size, std::move(rgba), "board");
}

}  // namespace scenes
