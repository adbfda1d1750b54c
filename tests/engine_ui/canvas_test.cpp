/*
 * Checks the canvas geometry that pointer hits rest on: the scale factor, conversion between
 * screen and canvas points, the corners of nested rects, and raycasts. The screen is 450 x 800 and
 * the reference 640 x 1136, so a canvas matched to width has a scale of 0.703125. No test steps a
 * frame, so the queries must reflect changed transforms, flags and active states at once.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui.h"

namespace {

using engine::Vec2;

struct CanvasFixture : ::testing::Test {
  engine::Runtime runtime{engine::RuntimeOptions{true, 1.0f / 60.0f, 1, 450, 800}};
  // The scaler is attached and set up before the canvas is added. A match of 0 follows the width,
  // 1 the height.
  engine::Canvas* MakeCanvas(float match) {
    engine::GameObject* obj = engine::CreateObject("Canvas");
    auto* scaler = obj->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {640.0f, 1136.0f};
    scaler->matchWidthOrHeight = match;
    return obj->AddComponent<engine::Canvas>();
  }
};

void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

TEST_F(CanvasFixture, ScalerMapsReferenceOntoScreen) {
  // 450 / 640 = 0.703125 (width), 800 / 1136 = 0.704225 (height), geometric blend between.
  EXPECT_FLOAT_EQ(MakeCanvas(0.0f)->scaleFactor(), 450.0f / 640.0f);
  EXPECT_FLOAT_EQ(MakeCanvas(1.0f)->scaleFactor(), 800.0f / 1136.0f);
  // The square root of the product is the geometric mean, here about 0.703675.
  EXPECT_NEAR(MakeCanvas(0.5f)->scaleFactor(), std::sqrt((450.0f / 640.0f) * (800.0f / 1136.0f)), 1e-6);

  engine::Canvas* canvas = MakeCanvas(0.0f);
  // The width comes out as the reference 640, and the height follows the screen: 800 / 0.703125 is
  // about 1137.8, not the reference 1136.
  ExpectNear(canvas->size(), {640.0f, 800.0f / (450.0f / 640.0f)});
  // Called by hand because no frame runs here to bring the rect up to date.
  canvas->RefreshRect();
  ExpectNear(canvas->transform().sizeDelta, canvas->size());
}

TEST_F(CanvasFixture, ScreenAndCanvasPointsConvertBothWays) {
  engine::Canvas* canvas = MakeCanvas(0.0f);
  float s = 450.0f / 640.0f;
  ExpectNear(engine::UI::ScreenToCanvas(*canvas, {225.0f, 400.0f}), {0.0f, 0.0f});
  // Screen (0, 0) is the corner with the lowest canvas x and y, while the canvas origin is the
  // screen centre.
  ExpectNear(engine::UI::ScreenToCanvas(*canvas, {0.0f, 0.0f}), {-320.0f, -400.0f / s});
  ExpectNear(engine::UI::ScreenToCanvas(*canvas, {450.0f, 800.0f}), {320.0f, 400.0f / s});
  // 160 x 0.703125 = 112.5 gives x 337.5, and 284 x 0.703125 = 199.6875 gives y 200.3125.
  ExpectNear(engine::UI::CanvasToScreen(*canvas, {160.0f, -284.0f}), {225.0f + 160.0f * s, 400.0f - 284.0f * s});
  Vec2 p{37.5f, 612.25f};
  ExpectNear(engine::UI::CanvasToScreen(*canvas, engine::UI::ScreenToCanvas(*canvas, p)), p);
}

TEST_F(CanvasFixture, RectCornersFollowPivotParentScaleAndRotation) {
  engine::Canvas* canvas = MakeCanvas(0.0f);
  engine::GameObject* parent = engine::CreateObject("Panel", canvas->gameObject());
  parent->transform.localPosition = {100.0f, 50.0f, 0.0f};
  parent->transform.localScale = {2.0f, 2.0f, 1.0f};
  engine::GameObject* child = engine::CreateObject("Child", parent);
  child->transform.sizeDelta = {10.0f, 20.0f};
  child->transform.pivot = {0.0f, 1.0f};  // top-left corner at the origin
  child->transform.localPosition = {5.0f, 0.0f, 0.0f};
  // With this pivot the child spans x 5 to 15 and y -20 to 0 in the panel. Doubled, that is 10 to
  // 30 and -40 to 0, and the panel's offset (100, 50) makes it 110 to 130 and 10 to 50.
  auto c = engine::UI::RectCorners(child->transform, *canvas);
  ExpectNear(c[0], {110.0f, 10.0f});  // bottom-left
  ExpectNear(c[2], {130.0f, 50.0f});  // top-right

  parent->transform.localScale = engine::Vec3::one();
  parent->transform.localEulerAngles = {0.0f, 0.0f, 90.0f};
  child->transform.pivot = {0.5f, 0.5f};
  child->transform.localPosition = {};
  c = engine::UI::RectCorners(child->transform, *canvas);
  // Rotated a quarter turn: the 10 x 20 rect lies as 20 x 10 around (100, 50).
  ExpectNear(c[0], {110.0f, 45.0f});
  // Corners keep their index through the turn, so c[2] is no longer the top right. Its local (5,
  // 10) turns to (-10, 5), and c[0] goes from (-5, -10) to (10, -5).
  ExpectNear(c[2], {90.0f, 55.0f});
}

TEST_F(CanvasFixture, RaycastFindsTopmostTargetAcrossCanvases) {
  engine::Canvas* low = MakeCanvas(0.0f);
  engine::Canvas* high = MakeCanvas(0.0f);
  // Both images cover the same point, so the order of the canvases decides which one is on top.
  high->sortOrder = 5;
  auto makeImage = [](engine::Canvas* c, const char* name) {
    engine::GameObject* o = engine::CreateObject(name, c->gameObject());
    o->transform.sizeDelta = {200.0f, 200.0f};
    return o->AddComponent<engine::Image>();
  };
  engine::Image* bottom = makeImage(low, "bottom");
  engine::Image* top = makeImage(high, "top");
  Vec2 centre{225.0f, 400.0f};
  EXPECT_EQ(engine::UI::Raycast(centre), top);
  EXPECT_EQ(engine::UI::RaycastAll(centre), (std::vector<engine::Graphic*>{top, bottom}));
  top->raycastTarget = false;
  EXPECT_EQ(engine::UI::Raycast(centre), bottom);
  bottom->gameObject()->SetActive(false);
  EXPECT_FALSE(engine::UI::IsPointerOverUI(centre));
  bottom->gameObject()->SetActive(true);
  // The image's own object is active again, so disabling the canvas component alone must take its
  // graphics out of the raycast.
  low->SetEnabled(false);
  EXPECT_EQ(engine::UI::Raycast(centre), nullptr);
  EXPECT_FALSE(engine::UI::IsPointerOverUI({5.0f, 5.0f}));
}

}  // namespace
