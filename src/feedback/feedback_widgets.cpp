/*
 * Small components that run from engine callbacks, followed by static curve helpers that keep no
 * state. ScaleTweener and TextSpacing pair OnEnable with OnDisable, so that the tween is stopped
 * and the text gets its own spacing back. ScreenAdapt acts once at Start, while FpsDisplay sets
 * its baseline there and then counts frames. The curve helpers return their points in the order
 * they are passed along the curve.
 */
#include "feedback/feedback_widgets.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/runtime.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

// ---------------------------------------------------------------------------------------------
// ScaleTweener, ScreenAdapt

void ScaleTweener::OnEnable() {
  // A tween killed midway leaves an in-between scale; without this reset the next pulse would
  // start from it.
  transform().localScale = engine::Vec3::one();
  engine::DOScale(gameObject(), MaxScale, time).SetLoops(-1, engine::LoopType::Yoyo);
}

void ScaleTweener::OnDisable() { engine::DOTween::Kill(gameObject()); }

void ScreenAdapt::Start() {
  if (!m_Parent || !m_Mine) return;
  const float height = m_Parent->transform.sizeDelta.y;
  // A parent 1420 high gives 1136 / 1420 = 0.8.
  if (height > kTallerThan) m_Mine->transform.localScale = engine::Vec3::one() * (kDesignHeight / height);
}

// ---------------------------------------------------------------------------------------------
// TextSpacing

void TextSpacing::ModifyMesh(std::vector<engine::Vec3>& stream, std::vector<engine::Vec3>& quads, int indexCount) const {
  constexpr std::size_t kStreamPerLetter = 6, kQuadPerLetter = 4;
  // A letter takes 6 indices, so fewer than 7 means there is no second letter to move.
  if (!isActiveAndEnabled() || stream.empty() || indexCount < 7) return;
  // Starts at the second letter, since letter 0 keeps its place.
  for (std::size_t i = kStreamPerLetter; i < stream.size(); ++i) {
    const std::size_t letter = i / kStreamPerLetter;
    engine::Vec3& v = stream[i];
    v.x += _textSpacing * static_cast<float>(letter);
    // Positions 3 and 5 of the stream repeat vertices of the quad.
    const std::size_t corner = i % kStreamPerLetter;
    // Corners 0 to 2 map to the same quad corner and 4 maps to quad corner 3; 3 and 5 get an index
    // the next test rejects. Stream vertex 10 is letter 1, corner 4, and goes to quad vertex 4 + 3
    // = 7.
    const std::size_t at = corner <= 2 ? kQuadPerLetter * letter + corner : corner == 4 ? kQuadPerLetter * letter + 3 : quads.size();
    if (at < quads.size()) quads[at] = v;
  }
}

void TextSpacing::OnEnable() {
  if (auto* text = gameObject()->GetComponent<engine::Text>()) {
    // Saved before the overwrite, because OnDisable puts this value back.
    restore_ = text->letterSpacing;
    text->letterSpacing = _textSpacing;
  }
}

void TextSpacing::OnDisable() {
  if (auto* text = gameObject()->GetComponent<engine::Text>()) text->letterSpacing = restore_;
}

// ---------------------------------------------------------------------------------------------
// FpsDisplay

void FpsDisplay::Start() {
  if (!text) text = gameObject()->GetComponent<engine::Text>();
  lastInterval = engine::Time::realtimeSinceStartup();
  frames = 0;
}

void FpsDisplay::Update() { Count(engine::Time::realtimeSinceStartup()); }

void FpsDisplay::Count(double now) {
  ++frames;
  if (now <= lastInterval + updateInterval) return;
  // Divides by the time that really passed, not by updateInterval, so a late update does not
  // inflate the rate: 45 frames in 0.75 s give 60.
  fps = static_cast<float>(frames / (now - lastInterval));
  if (text) text->SetText("FPS：" + std::to_string(static_cast<int>(fps)));
  lastInterval = now;
  frames = 0;
}

// ---------------------------------------------------------------------------------------------
// BezierUtils

engine::Vec3 BezierUtils::CalculateCubicBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2,
                                                    engine::Vec3 p3) {
  // The weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
  const float u = 1.0f - t;
  return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

engine::Vec3 BezierUtils::CalculateCubicBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2) {
  const float u = 1.0f - t;
  return p0 * (u * u) + p1 * (2.0f * u * t) + p2 * (t * t);
}

std::vector<engine::Vec3> BezierUtils::GetBeizerList(engine::Vec3 start, engine::Vec3 control, engine::Vec3 end,
                                                     int segmentNum) {
  std::vector<engine::Vec3> points;
  // Counting from 1 leaves out the start point and includes the end: 4 segments give t = 0.25,
  // 0.5, 0.75 and 1. A segmentNum of 0 or less gives an empty list without dividing.
  for (int i = 1; i <= segmentNum; ++i)
    points.push_back(CalculateCubicBezierPoint(static_cast<float>(i) / static_cast<float>(segmentNum), start, control, end));
  return points;
}

std::vector<engine::Vec3> BezierUtils::ArchimedesCurve(engine::Vec3 center, int num, float radius) {
  std::vector<engine::Vec3> points;
  for (int i = 0; i < num; ++i) {
    // Each point turns 18 degrees further, so 20 points make a full turn. radius is the growth per
    // point, not the final size: with 5, point 20 has r = 100.
    const float angle = static_cast<float>(i) * std::numbers::pi_v<float> / 10.0f;
    const float r = static_cast<float>(i) * radius;
    points.push_back({r * std::cos(angle), r * std::sin(angle), center.z});
  }
  return points;
}

namespace {

template <class Radius>
std::vector<engine::Vec3> Spiral(int points, engine::Vec3 centre, float circles, Radius radius) {
  std::vector<engine::Vec3> out;
  // Returns before the division by points below.
  if (points <= 0) return out;
  // Spreads all turns evenly over the points: 36 points and 2 circles give 20 degrees a step, and
  // the last theta is 4 pi.
  const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(points) * circles;
  for (int i = 1; i <= points; ++i) {
    const float theta = step * static_cast<float>(i);
    const float r = radius(theta);
    out.push_back({centre.x + r * std::cos(theta), centre.y + r * std::sin(theta), 0.0f});
  }
  return out;
}

}  // namespace

std::vector<engine::Vec3> BezierUtils::GenerateArchimedeanSpirals(int points, engine::Vec3 centre, float circles,
                                                                 float a, float b) {
  // The radius grows by 2 pi * b with each turn, so the arms are evenly spaced.
  return Spiral(points, centre, circles, [a, b](float theta) { return a + b * theta; });
}

std::vector<engine::Vec3> BezierUtils::GenerateLogarithmicSpirals(int points, engine::Vec3 centre, float circles,
                                                                 float a, float b) {
  // Each turn multiplies the radius by exp(2 pi * b); a negative b winds inwards, and a = 0 puts
  // each point on the centre.
  return Spiral(points, centre, circles, [a, b](float theta) { return a * std::exp(b * theta); });
}
