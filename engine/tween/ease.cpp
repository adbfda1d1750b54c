/*
 * Turns a time fraction into an eased fraction with one closed formula per curve, without any
 * state. EvaluateEase computes most curves in its switch and passes the elastic and bounce
 * families to helpers. One table of names serves the lookup in both directions. Time is not
 * clamped for most curves, and Back and Elastic results can leave 0..1, so a caller that uses the
 * result as an index has to clamp it.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi / 2.0f;
constexpr float kTwoPi = kPi * 2.0f;
constexpr float kBackOvershoot = 1.70158f;

// Four pieces of one parabola, each meeting the next at height 1. As n is d squared, the first
// reaches 1 at t = 1/d; the others are centred on 1.5/d, 2.25/d and 2.625/d with low points 0.75,
// 0.9375 and 0.984375. For t = 0.5 the second piece gives 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Penner's elastic with amplitude a and period p.
float Elastic(Ease ease, float t, float a, float p) {
  // The ends are fixed because the formulas only come close: OutElastic with the default values
  // would give about 1.0005 at t = 1.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  if (p <= 0.0f) p = ease == Ease::InOutElastic ? 0.45f : 0.3f;
  float s = 0.0f;
  // Amplitudes below 1 are raised to 1, since asin(1 / a) does not exist for them. The shift s
  // makes the wave start at the right height; for a = 1 it is a quarter period, 0.075 for p = 0.3.
  if (a < 1.0f) {
    a = 1.0f;
    s = p / 4.0f;
  } else {
    s = p / kTwoPi * std::asin(1.0f / a);
  }
  switch (ease) {
    case Ease::InElastic: {
      const float u = t - 1.0f;
      return -(a * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * kTwoPi / p));
    }
    case Ease::OutElastic:
      return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
    default: {
      // Here u runs from -1 to 1: the In wave at half height, then the Out wave at half height. At
      // u = 0 the second gives -0.5 + 1 = 0.5, where the halves meet.
      const float u = 2.0f * t - 1.0f;
      if (u < 0.0f) return -0.5f * (a * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * kTwoPi / p));
      return a * std::pow(2.0f, -10.0f * u) * std::sin((u - s) * kTwoPi / p) * 0.5f + 1.0f;
    }
  }
}

// A new enumerator needs a row and a higher count here; without a row EaseName answers "Linear"
// for it and ParseEase cannot find it.
constexpr std::array<std::pair<Ease, const char*>, 31> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"}, {Ease::OutSine, "OutSine"}, {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"}, {Ease::OutQuad, "OutQuad"}, {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"}, {Ease::OutCubic, "OutCubic"}, {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"}, {Ease::OutQuart, "OutQuart"}, {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"}, {Ease::OutQuint, "OutQuint"}, {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"}, {Ease::OutExpo, "OutExpo"}, {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"}, {Ease::OutCirc, "OutCirc"}, {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"}, {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"}, {Ease::OutBack, "OutBack"}, {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"}, {Ease::OutBounce, "OutBounce"}, {Ease::InOutBounce, "InOutBounce"},
}};

}  // namespace

float EvaluateEase(Ease ease, float t, float overshootOrAmplitude, float period) {
  // Only the Back curves use s. Elastic receives the raw argument, because its own default
  // amplitude is 1.
  const float s = overshootOrAmplitude > 0.0f ? overshootOrAmplitude : kBackOvershoot;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2.0f);
    // The second half at t = 0.75 is -0.5 * (0.5 * -1.5 - 1) = 0.875, the mirror of 0.125 at t =
    // 0.25.
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -0.5f * ((2.0f * t - 1.0f) * (2.0f * t - 3.0f) - 1.0f);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { const float u = t - 1.0f; return u * u * u + 1.0f; }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      // In the second half u runs from -1 to 0, so the cube climbs from -1 to 0 and the result
      // from 0.5 to 1.
      const float u = 2.0f * t - 2.0f;
      return 0.5f * u * u * u + 1.0f;
    }
    case Ease::InQuart: return t * t * t * t;
    // An even power loses the sign of u, so it is subtracted from 1 where the cubic and quintic
    // forms add.
    case Ease::OutQuart: { const float u = t - 1.0f; return 1.0f - u * u * u * u; }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8.0f * t * t * t * t;
      const float u = 2.0f * t - 2.0f;
      return 1.0f - 0.5f * u * u * u * u;
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: { const float u = t - 1.0f; return u * u * u * u * u + 1.0f; }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16.0f * t * t * t * t * t;
      const float u = 2.0f * t - 2.0f;
      return 0.5f * u * u * u * u * u + 1.0f;
    }
    // At t = 0 the power is still 2^-10, about 0.001, so the start is set to 0 by hand. OutExpo
    // does the same at its end.
    case Ease::InExpo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
      return 0.5f * (2.0f - std::pow(2.0f, -20.0f * t + 10.0f));
    // The max keeps a time slightly above 1 from giving the root of a negative number, which would
    // be NaN.
    case Ease::InCirc: return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
    case Ease::OutCirc: { const float u = t - 1.0f; return std::sqrt(std::max(0.0f, 1.0f - u * u)); }
    case Ease::InOutCirc: {
      if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t)));
      const float u = 2.0f * t - 2.0f;
      return 0.5f * (std::sqrt(std::max(0.0f, 1.0f - u * u)) + 1.0f);
    }
    case Ease::InElastic:
    case Ease::OutElastic:
    case Ease::InOutElastic: return Elastic(ease, t, overshootOrAmplitude, period);
    // With the default s this dips to about -0.1 near t = 0.42 before it rises to 1.
    case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack: { const float u = t - 1.0f; return u * u * ((s + 1.0f) * u + s) + 1.0f; }
    case Ease::InOutBack: {
      // Each half is drawn at half height, so s is enlarged to keep the dip at about 0.1 for the
      // default.
      const float s2 = s * 1.525f;
      if (t < 0.5f) { const float u = 2.0f * t; return 0.5f * (u * u * ((s2 + 1.0f) * u - s2)); }
      const float u = 2.0f * t - 2.0f;
      return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
    }
    // The bounce is mirrored in time and height: t = 0.5 gives 1 - 0.765625 = 0.234375.
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
      return 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
  }
  // Reached only for a value that is no enumerator; it is treated as linear.
  return t;
}

const char* EaseName(Ease ease) {
  for (const auto& [e, name] : kNames)
    if (e == ease) return name;
  return "Linear";
}

// The match is exact, including upper and lower case.
bool ParseEase(std::string_view name, Ease& out) {
  for (const auto& [e, n] : kNames) {
    if (name == n) {
      out = e;
      return true;
    }
  }
  return false;
}

}  // namespace engine
