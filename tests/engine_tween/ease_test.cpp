#include <gtest/gtest.h>

#include "engine/tween/ease.h"

namespace {

using engine::Ease;

struct EaseCase {
  Ease ease;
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
    SCOPED_TRACE(engine::EaseName(c.ease));
    EXPECT_NEAR(engine::EvaluateEase(c.ease, 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(engine::EvaluateEase(c.ease, 0.5f), c.half, 1e-5f);
    EXPECT_NEAR(engine::EvaluateEase(c.ease, 1.0f), 1.0f, 1e-5f);
  }
}

TEST(Ease, OvershootChangesBack) {
  // No overshoot turns InBack into a cubic.
  EXPECT_NEAR(engine::EvaluateEase(Ease::InBack, 0.5f, 1e-6f), 0.125f, 1e-5f);
  EXPECT_LT(engine::EvaluateEase(Ease::InBack, 0.5f, 3.0f), engine::EvaluateEase(Ease::InBack, 0.5f));
}

TEST(Ease, NamesRoundTrip) {
  for (const EaseCase& c : kCases) {
    Ease parsed = Ease::Linear;
    ASSERT_TRUE(engine::ParseEase(engine::EaseName(c.ease), parsed)) << engine::EaseName(c.ease);
    EXPECT_EQ(parsed, c.ease);
  }
  Ease untouched = Ease::OutBack;
  EXPECT_FALSE(engine::ParseEase("OutQuadratic", untouched));
  EXPECT_EQ(untouched, Ease::OutBack);
}

}  // namespace
