/*
 * Checks engine::EvaluateEase against tabulated values and engine::ParseEase against the names
 * that engine::EaseName gives. Two tables drive the value tests: one holds the value of an ease at
 * the midpoint, the other its values at 0.2 and 0.7. The first table also feeds the name round
 * trip, so an ease left out of it is missed by the end-point checks and by the name check alike.
 */
#include <gtest/gtest.h>

#include "engine/tween/ease.h"

namespace {

using engine::Ease;

struct EaseCase {
  Ease ease;
  // The ends are not stored because they are the same for the whole table; the loop below checks 0
  // and 1 directly.
  float half;  // value at t = 0.5
};

// Penner's equations at the midpoint; every ease is 0 at t = 0 and 1 at t = 1.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f},
    {Ease::InSine, 0.29289322f},   {Ease::OutSine, 0.70710678f},   {Ease::InOutSine, 0.5f},
    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},         {Ease::InOutQuad, 0.5f},
    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},       {Ease::InOutCubic, 0.5f},
    {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},      {Ease::InOutQuart, 0.5f},
    {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},     {Ease::InOutQuint, 0.5f},
    {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},      {Ease::InOutExpo, 0.5f},
    {Ease::InCirc, 0.13397460f},   {Ease::OutCirc, 0.86602540f},   {Ease::InOutCirc, 0.5f},
    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},  {Ease::InOutElastic, 0.5f},
    {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},    {Ease::InOutBack, 0.5f},
    {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},   {Ease::InOutBounce, 0.5f},
};

TEST(Ease, KnownValuesAtStartMiddleAndEnd) {
  for (const EaseCase& c : kCases) {
    // The assertions sit in a loop, so without the trace a failure would not say which ease it
    // belongs to.
    SCOPED_TRACE(engine::EaseName(c.ease));
    EXPECT_NEAR(engine::EvaluateEase(c.ease, 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(engine::EvaluateEase(c.ease, 0.5f), c.half, 1e-5f);
    EXPECT_NEAR(engine::EvaluateEase(c.ease, 1.0f), 1.0f, 1e-5f);
  }
}

// The two times fall on either side of 0.5, so they reach both branches of an InOut curve. For
// InOutQuad the first half gives 2 * 0.2^2 = 0.08 and the second 1 - 2 * 0.3^2 = 0.82.
struct EaseOffCentre {
  Ease ease;
  float early;  // value at t = 0.2
  float late;   // value at t = 0.7
};

// Off the midpoint, where each half of an InOut curve shows (every InOut is 0.5 at 0.5).
const EaseOffCentre kOffCentre[] = {
    {Ease::InSine, 0.0489435f, 0.5460095f},     {Ease::OutSine, 0.3090170f, 0.8910065f},
    {Ease::InOutSine, 0.0954915f, 0.7938926f},  {Ease::InQuad, 0.04f, 0.49f},
    {Ease::OutQuad, 0.36f, 0.91f},              {Ease::InOutQuad, 0.08f, 0.82f},
    {Ease::InCubic, 0.008f, 0.343f},            {Ease::OutCubic, 0.488f, 0.973f},
    {Ease::InOutCubic, 0.032f, 0.892f},         {Ease::InQuart, 0.0016f, 0.2401f},
    {Ease::OutQuart, 0.5904f, 0.9919f},         {Ease::InOutQuart, 0.0128f, 0.9352f},
    {Ease::InQuint, 0.00032f, 0.16807f},        {Ease::OutQuint, 0.67232f, 0.99757f},
    {Ease::InOutQuint, 0.00512f, 0.96112f},     {Ease::InExpo, 0.0039062f, 0.125f},
    {Ease::OutExpo, 0.75f, 0.9921875f},         {Ease::InOutExpo, 0.0078125f, 0.96875f},
    {Ease::InCirc, 0.0202041f, 0.2858572f},     {Ease::OutCirc, 0.6f, 0.9539392f},
    {Ease::InOutCirc, 0.0417424f, 0.9f},        {Ease::InElastic, -0.0019531f, 0.125f},
    {Ease::OutElastic, 1.125f, 1.0039062f},     {Ease::InOutElastic, -0.0039063f, 0.9760611f},
    {Ease::InBack, -0.0464506f, 0.0928677f},    {Ease::OutBack, 0.7058022f, 1.0801995f},
    {Ease::InOutBack, -0.0925557f, 1.0788335f}, {Ease::InBounce, 0.06f, 0.319375f},
    {Ease::OutBounce, 0.3025f, 0.930625f},      {Ease::InOutBounce, 0.11375f, 0.955f},
};

TEST(Ease, KnownValuesOnBothHalves) {
  for (const EaseOffCentre& c : kOffCentre) {
    SCOPED_TRACE(engine::EaseName(c.ease));
    EXPECT_NEAR(engine::EvaluateEase(c.ease, 0.2f), c.early, 1e-5f);
    EXPECT_NEAR(engine::EvaluateEase(c.ease, 0.7f), c.late, 1e-5f);
  }
}

// InBack is t^2 * ((s + 1) * t - s) for an overshoot s, which at t = 0.5 comes to (1 - s) / 8.
// With s close to 0 that is 0.125, the same as InCubic.
TEST(Ease, OvershootChangesBack) {
  // No overshoot turns InBack into a cubic.
  EXPECT_NEAR(engine::EvaluateEase(Ease::InBack, 0.5f, 1e-6f), 0.125f, 1e-5f);
  // An overshoot of 3 gives (1 - 3) / 8 = -0.25, deeper than the -0.0877 that the default
  // overshoot gives in the table above.
  EXPECT_LT(engine::EvaluateEase(Ease::InBack, 0.5f, 3.0f), engine::EvaluateEase(Ease::InBack, 0.5f));
}

TEST(Ease, NamesRoundTrip) {
  for (const EaseCase& c : kCases) {
    // Reset for each ease, so a result left over from the previous round cannot pass for this one.
    Ease parsed = Ease::Linear;
    ASSERT_TRUE(engine::ParseEase(engine::EaseName(c.ease), parsed)) << engine::EaseName(c.ease);
    EXPECT_EQ(parsed, c.ease);
  }
  // A failed parse must leave the output as it was. The rejected name starts with the valid name
  // OutQuad, so matching on a prefix alone would fail here.
  Ease untouched = Ease::OutBack;
  EXPECT_FALSE(engine::ParseEase("OutQuadratic", untouched));
  EXPECT_EQ(untouched, Ease::OutBack);
}

}  // namespace
