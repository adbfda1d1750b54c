// Upright rectangles take the renderer's rectangle fill and blit; turned ones take triangles.
// Both must cover the same pixels and sample the same part of a sprite.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "support/render_fixture.h"

namespace {

using engine::Color;
using engine::Pixel;

// Without a scaler one canvas unit is one pixel and the canvas origin is the screen centre
// (225, 400), so a 100 x 60 rect at the origin spans pixels 175..274 and 370..429.
struct DrawPaths : ::testing::Test {
  testsupport::RenderFixture fx;
  engine::GameObject* canvasObj = [] {
    engine::GameObject* obj = engine::CreateObject("Canvas");
    obj->AddComponent<engine::Canvas>()->RefreshRect();
    return obj;
  }();

  // Which pixels of row y and column x (through the centre) are lit.
  std::vector<bool> Row(int y) {
    std::vector<bool> out;
    for (int x = 160; x < 290; ++x) out.push_back(fx.renderer.ReadPixel(x, y).g > 0);
    return out;
  }
  std::vector<bool> Column(int x) {
    std::vector<bool> out;
    for (int y = 355; y < 445; ++y) out.push_back(fx.renderer.ReadPixel(x, y).g > 0);
    return out;
  }
};

TEST_F(DrawPaths, UprightAndTurnedRectsCoverTheSamePixels) {
  engine::Image* image = fx.MakeImage(canvasObj, {100, 60}, Color(0, 1, 0, 1));
  fx.Frame();
  EXPECT_EQ(fx.renderer.ReadPixel(175, 400).g, 255);
  EXPECT_EQ(fx.renderer.ReadPixel(174, 400).g, 0);
  EXPECT_EQ(fx.renderer.ReadPixel(274, 400).g, 255);
  EXPECT_EQ(fx.renderer.ReadPixel(275, 400).g, 0);
  EXPECT_EQ(fx.renderer.ReadPixel(225, 370).g, 255);
  EXPECT_EQ(fx.renderer.ReadPixel(225, 369).g, 0);
  EXPECT_EQ(fx.renderer.ReadPixel(225, 429).g, 255);
  EXPECT_EQ(fx.renderer.ReadPixel(225, 430).g, 0);
  const std::vector<bool> uprightRow = Row(400);
  const std::vector<bool> uprightColumn = Column(225);

  // A full turn draws the same rect through triangles.
  image->transform().localEulerAngles.z = 360.0f;
  fx.Frame();
  EXPECT_EQ(Row(400), uprightRow);
  EXPECT_EQ(Column(225), uprightColumn);

  // Half transparent: blended over the black background on both paths.
  image->SetColor(Color(0, 1, 0, 0.5f));
  fx.Frame();
  const int turned = fx.renderer.ReadPixel(225, 400).g;
  image->transform().localEulerAngles.z = 0.0f;
  fx.Frame();
  EXPECT_NEAR(fx.renderer.ReadPixel(225, 400).g, 128, 2);
  EXPECT_NEAR(turned, 128, 2);
}

TEST_F(DrawPaths, FilledSpriteShowsItsPartTintedOnBothPaths) {
  // 2 x 1 sprite: left pixel white, right pixel blue.
  std::vector<std::uint8_t> rgba{255, 255, 255, 255, 0, 0, 255, 255};
  auto sprite = engine::Sprite::FromPixels(2, 1, rgba, "halves");
  engine::Image* image = fx.MakeImage(canvasObj, {100, 60}, Color(1, 0.5f, 1, 1));
  image->SetSprite(sprite);
  image->SetFillAmount(0.5f);
  for (float turn : {0.0f, 360.0f}) {
    SCOPED_TRACE(turn);
    image->transform().localEulerAngles.z = turn;
    fx.Frame();
    // The left half shows the white pixel tinted to (255, 128, 255); the blue half is cut off.
    Pixel left = fx.renderer.ReadPixel(190, 400);
    EXPECT_EQ(left.r, 255);
    EXPECT_NEAR(left.g, 128, 2);
    EXPECT_EQ(left.b, 255);
    EXPECT_EQ(fx.renderer.ReadPixel(250, 400), (Pixel{0, 0, 0, 255}));
  }
  // Unfilled, the right half shows the blue pixel.
  image->SetFillAmount(1.0f);
  image->transform().localEulerAngles.z = 0.0f;
  fx.Frame();
  EXPECT_EQ(fx.renderer.ReadPixel(250, 400), (Pixel{0, 0, 255, 255}));
}

}  // namespace
