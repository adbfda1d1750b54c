// What each creator drives: world and local transforms, rotation paths, colours, generic
// values, relative and From tweens, shakes and punches.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_tween/tween_world.h"

namespace {

using engine::Color;
using engine::Ease;
using engine::Vec2;
using engine::Vec3;
using tween_test::Swatch;
using tween_test::TweenWorld;

// Starts tweens on objects, components and plain variables, steps a `TweenWorld` by whole frames
// and compares the values at chosen moments. A default frame lasts 0.25 s, so two frames are
// halfway through a one-second tween; the shake and punch tests pass their own step. Midway values
// are worked out for `Ease::Linear`, and another ease would change them. This helper compares
// vectors per axis with a small tolerance, because positions pass through float maths.
void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST(TweenCreators, WorldMovesGoThroughTheParents) {
  TweenWorld world;
  engine::GameObject* parent = engine::CreateObject("parent");
  parent->transform.localPosition = {100.0f, 0.0f, 0.0f};
  parent->transform.localScale = {2.0f, 2.0f, 1.0f};
  engine::GameObject* child = engine::CreateObject("child", parent);
  child->transform.localPosition = {0.0f, 5.0f, 0.0f};
  engine::DOMove(child, Vec3{140.0f, 30.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
  world.Frames(2);
  // The child starts at world (100 + 2×0, 2×5) = (100, 10), so halfway to (140, 30) is (120, 20).
  ExpectNear(child->transform.position(), {120.0f, 20.0f, 0.0f});
  world.Frames(2);
  // World (140, 30) seen from the parent: (140 − 100) / 2 = 20 and 30 / 2 = 15.
  ExpectNear(child->transform.localPosition, {20.0f, 15.0f, 0.0f});

  // One axis only: the other keeps whatever it is given meanwhile.
  engine::DOMoveX(child, 100.0f, 0.5f).SetEase(Ease::Linear);
  // Runs alongside the world X tween on the same object. The parent's Y is 0, so local 0 is also
  // world 0.
  engine::DOLocalMoveY(child, 0.0f, 0.5f).SetEase(Ease::Linear);
  world.Frames(2);
  ExpectNear(child->transform.position(), {100.0f, 0.0f, 0.0f});
}

TEST(TweenCreators, ScaleSizeAndRotation) {
  TweenWorld world;
  engine::GameObject* parent = engine::CreateObject("parent");
  parent->transform.localEulerAngles = {0.0f, 0.0f, 30.0f};
  engine::GameObject* obj = engine::CreateObject("obj", parent);
  obj->transform.localEulerAngles = {0.0f, 0.0f, 330.0f};
  engine::GameObject* spinner = engine::CreateObject("spinner");
  engine::DOScale(obj, Vec3{2.0f, 3.0f, 1.0f}, 0.5f);
  engine::DOSizeDelta(obj, Vec2{200.0f, 50.0f}, 0.5f);
  // World 0 -> 90 the short way; local 0 -> 720 the whole way round twice.
  engine::DORotate(obj, Vec3{0.0f, 0.0f, 90.0f}, 1.0f).SetEase(Ease::Linear);
  engine::DOLocalRotate(spinner, Vec3{0.0f, 0.0f, 720.0f}, 1.0f, engine::RotateMode::FastBeyond360)
      .SetEase(Ease::Linear);
  // Half a second: scale and size are finished, so their default ease doesn't matter, while both
  // rotations are halfway.
  world.Frames(2);
  ExpectNear(obj->transform.localScale, {2.0f, 3.0f, 1.0f});
  EXPECT_EQ(obj->transform.sizeDelta, (Vec2{200.0f, 50.0f}));
  // The start is 30 + 330 = 360, the same direction as 0. `fmod` drops whole turns, so 405 would
  // pass as 45.
  EXPECT_NEAR(std::fmod(obj->transform.worldRotationZ(), 360.0f), 45.0f, 1e-3f);
  // Not wrapped: a short-way rotation to 720 would not have moved at all.
  EXPECT_NEAR(spinner->transform.localEulerAngles.z, 360.0f, 1e-3f);
  // The short way from 10 to 350 is backwards.
  engine::GameObject* dial = engine::CreateObject("dial");
  dial->transform.localEulerAngles.z = 10.0f;
  engine::DOLocalRotate(dial, Vec3{0.0f, 0.0f, 350.0f}, 0.5f).SetEase(Ease::Linear);
  world.Frames(1);
  // The path is 10 down to −10, so its middle is 0; going forwards would give 180.
  EXPECT_NEAR(dial->transform.localEulerAngles.z, 0.0f, 1e-3f);
}

TEST(TweenCreators, ColourFadeAndFillOnAnyComponent) {
  TweenWorld world;
  engine::GameObject* obj = engine::CreateObject("obj");
  auto* tint = obj->AddComponent<Swatch>();
  // A second component of the same type on the same object, so the two colour tweens must stay
  // bound to their component, not to the object.
  auto* text = obj->AddComponent<Swatch>();
  engine::DOColor(tint, Color{0.0f, 0.0f, 1.0f, 0.0f}, 0.5f).SetEase(Ease::Linear);
  engine::DOFade(text, 0.0f, 0.5f).SetEase(Ease::Linear);
  engine::DOFillAmount(tint, 1.0f, 0.5f).SetEase(Ease::Linear);
  world.Frames(1);
  // Halfway from the starting (1, 0.5, 0.25, 1); blue, for example, is 0.25 + 0.75 / 2 = 0.625.
  EXPECT_EQ(tint->color(), (Color{0.5f, 0.25f, 0.625f, 0.5f}));
  EXPECT_EQ(text->color(), (Color{1.0f, 0.5f, 0.25f, 0.5f}));  // the fade keeps red, green and blue
  // Someone changes the text's tint meanwhile: the fade still drives alpha only.
  text->SetColor(Color{0.0f, 1.0f, 0.0f, 0.5f});
  world.Frames(1);
  EXPECT_EQ(text->color(), (Color{0.0f, 1.0f, 0.0f, 0.0f}));
  EXPECT_FLOAT_EQ(tint->fillAmount(), 1.0f);
}

TEST(TweenCreators, GenericValuesRelativeAndFrom) {
  TweenWorld world;
  int score = 10;
  Color color = Color::black();
  Vec3 point{1.0f, 1.0f, 1.0f};
  std::vector<float> virtualValues;
  engine::DOTween::To([&] { return score; }, [&](int v) { score = v; }, 15, 1.0f).SetEase(Ease::Linear);
  engine::DOTween::To([&] { return color; }, [&](Color c) { color = c; }, Color::white(), 1.0f)
      .SetEase(Ease::Linear);
  engine::DOTween::To([&] { return point; }, [&](Vec3 v) { point = v; }, Vec3{2.0f, 0.0f, 0.0f}, 1.0f)
      .SetEase(Ease::Linear)
      .SetRelative();
  engine::DOVirtual::Float(10.0f, 20.0f, 0.5f, [&](float v) { virtualValues.push_back(v); }).SetEase(Ease::Linear);
  engine::GameObject* obj = engine::CreateObject("obj");
  obj->transform.localPosition = {50.0f, 0.0f, 0.0f};
  // `From()` reverses the direction: X runs from the given 0 back to the 50 it had when the tween
  // was made.
  engine::DOLocalMoveX(obj, 0.0f, 1.0f).SetEase(Ease::Linear).From();
  EXPECT_FLOAT_EQ(obj->transform.localPosition.x, 0.0f);  // From() jumps at once
  world.Frames(1);
  EXPECT_EQ(score, 11);  // 11.25 rounded
  EXPECT_EQ(color, (Color{0.25f, 0.25f, 0.25f, 1.0f}));
  // Relative, so the end is (1, 1, 1) + (2, 0, 0) = (3, 1, 1), and a quarter of the way X is 1.5.
  // As an absolute target, Y and Z would fall towards 0.
  ExpectNear(point, {1.5f, 1.0f, 1.0f});
  EXPECT_FLOAT_EQ(obj->transform.localPosition.x, 12.5f);
  world.Frames(3);
  EXPECT_EQ(score, 15);
  EXPECT_EQ(color, Color::white());
  ExpectNear(point, {3.0f, 1.0f, 1.0f});
  EXPECT_FLOAT_EQ(obj->transform.localPosition.x, 50.0f);
  // Four frames ran but the tween lasts two: there is no call for the start value and none after
  // the end.
  EXPECT_EQ(virtualValues, (std::vector<float>{15.0f, 20.0f}));
}

TEST(TweenCreators, ShakeStaysWithinStrengthAndReturns) {
  TweenWorld world(1.0f / 60.0f);
  engine::GameObject* obj = engine::CreateObject("camera");
  obj->transform.localPosition = {10.0f, 20.0f, 0.0f};
  engine::Tween t = engine::DOShakePosition(obj, 0.5f, 8.0f, 20);
  float farthest = 0.0f;
  bool moved = false;
  // The shake lasts 30 frames of 1/60 s, so 29 stay just short of its end.
  for (int f = 0; f < 29; ++f) {
    world.Frames(1);
    const Vec3 offset = obj->transform.localPosition - Vec3{10.0f, 20.0f, 0.0f};
    EXPECT_EQ(offset.z, 0.0f);
    farthest = std::max(farthest, offset.Length());
    moved = moved || offset.Length() > 1.0f;
  }
  // Without this, a shake that never moved would pass the strength limit.
  EXPECT_TRUE(moved);
  EXPECT_LE(farthest, 8.0f + 1e-3f);
  // One frame more than the remaining one, so rounding in the summed frame times can't leave the
  // tween unfinished.
  world.Frames(2);
  EXPECT_FALSE(t.IsActive());
  ExpectNear(obj->transform.localPosition, {10.0f, 20.0f, 0.0f});
}

TEST(TweenCreators, PunchScaleSpringsBack) {
  TweenWorld world(0.05f);
  engine::GameObject* obj = engine::CreateObject("coin");
  // Three segments: out to the punch, back past the start by half of it, home.
  engine::Tween t = engine::DOPunchScale(obj, Vec3{0.5f, 0.5f, 0.0f}, 0.6f, 5).SetEase(Ease::Linear);
  float biggest = 1.0f;
  float smallest = 1.0f;
  // 12 × 0.05 s covers the full 0.6 s.
  for (int f = 0; f < 12; ++f) {
    world.Frames(1);
    biggest = std::max(biggest, obj->transform.localScale.x);
    smallest = std::min(smallest, obj->transform.localScale.x);
  }
  EXPECT_NEAR(biggest, 1.5f, 1e-3f);
  // The swing back is half the punch: 1 − 0.5 × 0.5 = 0.75.
  EXPECT_NEAR(smallest, 0.75f, 1e-3f);
  EXPECT_FALSE(t.IsActive());
  ExpectNear(obj->transform.localScale, {1.0f, 1.0f, 1.0f});
}

TEST(TweenCreators, CreatorsWithoutTargetReturnEmptyHandles) {
  TweenWorld world;
  Swatch* none = nullptr;
  // The cast supplies the target's type, which a bare `nullptr` doesn't carry.
  EXPECT_FALSE(engine::DOMove(static_cast<engine::GameObject*>(nullptr), Vec3{}, 1.0f));
  EXPECT_FALSE(engine::DOFade(none, 0.0f, 1.0f));
  EXPECT_FALSE(engine::DOShakePosition(static_cast<engine::GameObject*>(nullptr), 1.0f));
  // The empty handles must also leave nothing running behind them.
  EXPECT_EQ(engine::DOTween::TotalActiveTweens(), 0);
}

}  // namespace
