// Frames are drawn again only where they changed, with what lies under opaque rectangles left
// out: every such frame must equal the same frame drawn whole.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "support/render_fixture.h"

namespace {

using engine::Color;

struct IncrementalDraw : ::testing::Test {
  testsupport::RenderFixture fx;
  engine::Canvas* canvas = fx.MakeCanvas();

  // The last frame as drawn, then the same objects drawn whole.
  void ExpectSameAsWhole(int step) {
    const engine::ImageRGBA drawn = fx.renderer.ReadScreen();
    fx.renderer.Invalidate(false);
    fx.renderer.DrawFrame();
    const engine::ImageRGBA whole = fx.renderer.ReadScreen();
    ASSERT_EQ(drawn.rgba.size(), whole.rgba.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < drawn.rgba.size(); ++i) differing += drawn.rgba[i] != whole.rgba[i];
    EXPECT_EQ(differing, 0u) << "step " << step;
  }
};

TEST_F(IncrementalDraw, ChangedFramesEqualWholeOnes) {
  std::mt19937 rng(11);
  auto pick = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  std::vector<std::uint8_t> px(16 * 16 * 4);
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * 37 % 251);
  for (std::size_t i = 3; i < px.size(); i += 8) px[i] = 255;  // half the texels opaque
  auto sprite = engine::Sprite::FromPixels(16, 16, px, "noise");

  // A backdrop and a board the way the game draws them, then moving, fading, turning pieces.
  fx.MakeImage(canvas->gameObject(), {640, 1136}, Color(0.1f, 0.1f, 0.2f, 1));
  fx.MakeImage(canvas->gameObject(), {520, 700}, Color(0.2f, 0.2f, 0.3f, 1));
  std::vector<engine::Image*> pieces;
  for (int i = 0; i < 24; ++i) {
    auto* image = fx.MakeImage(canvas->gameObject(), {pick(20, 200), pick(20, 200)},
                               Color(pick(0, 1), pick(0, 1), pick(0, 1), i % 3 ? 1.0f : 0.5f),
                               {pick(-300, 300), pick(-500, 500), 0});
    if (i % 4 == 1) image->SetSprite(sprite);
    if (i % 6 == 2) {
      image->fillMethod = engine::FillMethod::Radial360;
      image->SetFillAmount(0.6f);
    }
    pieces.push_back(image);
  }
  std::vector<engine::Text*> labels;
  for (int i = 0; i < 6; ++i) {
    engine::GameObject* obj = engine::CreateObject("Label", canvas->gameObject());
    obj->transform.sizeDelta = {300, 80};
    obj->transform.localPosition = {pick(-200, 200), pick(-400, 400), 0};
    auto* text = obj->AddComponent<engine::Text>();
    text->fontSize = 36;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->SetText(i % 2 ? "<color=#ffcc00>+" + std::to_string(i) + "</color>" : std::to_string(1 << i));
    labels.push_back(text);
  }

  fx.Frame();
  ExpectSameAsWhole(0);
  for (int step = 1; step <= 40; ++step) {
    engine::Image* image = pieces[rng() % pieces.size()];
    switch (rng() % 5) {
      case 0: image->transform().localPosition += engine::Vec3(pick(-40, 40), pick(-40, 40), 0); break;
      case 1: image->SetColor(Color(pick(0, 1), pick(0, 1), pick(0, 1), rng() % 2 ? 1.0f : pick(0, 1))); break;
      case 2: image->transform().localEulerAngles.z += pick(-30, 30); break;
      case 3: image->gameObject()->SetActive(!image->gameObject()->activeSelf()); break;
      case 4: image->transform().SetAsFirstSibling(); break;
    }
    engine::Text* label = labels[rng() % labels.size()];
    if (step % 3 == 0) label->SetText(std::to_string(step * 7));
    if (step % 5 == 0) label->transform().localScale = engine::Vec3(pick(0.8f, 1.3f), pick(0.8f, 1.3f), 1);
    fx.Frame();
    ExpectSameAsWhole(step);
  }
}

TEST_F(IncrementalDraw, AnUnchangedFrameDrawsNothingAndAMoveOnlyAroundIt) {
  fx.MakeImage(canvas->gameObject(), {640, 1136}, Color(0.1f, 0.1f, 0.2f, 1));
  auto* mover = fx.MakeImage(canvas->gameObject(), {50, 50}, Color(1, 0, 0, 1));
  fx.Frame();
  EXPECT_EQ(fx.renderer.stats().pixelsRedrawn, 450 * 800);
  fx.Frame();
  EXPECT_EQ(fx.renderer.stats().pixelsRedrawn, 0);
  mover->transform().localPosition.x += 20.0f;
  fx.Frame();
  // The old place and the new one: two 36 x 36 pixel squares, or the rectangle round both.
  EXPECT_GT(fx.renderer.stats().pixelsRedrawn, 0);
  EXPECT_LE(fx.renderer.stats().pixelsRedrawn, 36 * 52);
}

// A sprite stretched over the screen (the board's backdrop) is drawn again only where
// something moves over it, and a picture whose size changes every frame (a pulse) is
// stretched afresh each time: both equal the frame drawn whole.
TEST_F(IncrementalDraw, ScaledPicturesRedrawOnlyWhereTheyChange) {
  std::vector<std::uint8_t> px(16 * 16 * 4);
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * 53 % 251);
  for (std::size_t i = 3; i < px.size(); i += 4) px[i] = i % 8 == 3 ? 255 : 128;
  auto sprite = engine::Sprite::FromPixels(16, 16, px, "backdrop");
  fx.MakeImage(canvas->gameObject(), {640, 1136}, Color(1, 1, 1, 1))->SetSprite(sprite);
  auto* pulse = fx.MakeImage(canvas->gameObject(), {200, 120}, Color(1, 1, 1, 0.8f), {0, -300, 0});
  pulse->SetSprite(sprite);
  auto* mover = fx.MakeImage(canvas->gameObject(), {50, 50}, Color(1, 0, 0, 1), {0, 300, 0});
  fx.Frame(2);
  EXPECT_EQ(fx.renderer.stats().pixelsRedrawn, 0);
  for (int step = 0; step < 12; ++step) {
    mover->transform().localPosition.x += 20.0f;
    fx.Frame();
    EXPECT_LE(fx.renderer.stats().pixelsRedrawn, 36 * 52) << "step " << step;
    ExpectSameAsWhole(step);
  }
  for (int step = 0; step < 12; ++step) {
    pulse->transform().localScale = engine::Vec3(1.0f + 0.05f * static_cast<float>(step % 5), 1.0f, 1.0f);
    fx.Frame();
    EXPECT_LT(fx.renderer.stats().pixelsRedrawn, 450 * 800 / 4) << "pulse " << step;
    ExpectSameAsWhole(step);
  }
}

// A board of pictures that holds still is kept as a backdrop; what moves over it (sparks,
// floating texts) is drawn over its pixels, and each frame equals the frame drawn whole.
TEST_F(IncrementalDraw, MovingPiecesOverAStillBoardEqualWholeFrames) {
  std::mt19937 rng(5);
  auto pick = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  std::vector<std::uint8_t> px(8 * 8 * 4);
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * 29 % 251);
  auto sprite = engine::Sprite::FromPixels(8, 8, px, "tile");
  fx.MakeImage(canvas->gameObject(), {640, 1136}, Color(0.1f, 0.2f, 0.1f, 1));
  for (int i = 0; i < 12; ++i)
    fx.MakeImage(canvas->gameObject(), {90, 90}, Color(1, 1, 1, i % 2 ? 1.0f : 0.7f),
                 {-250.0f + 100.0f * static_cast<float>(i % 6), -200.0f + 150.0f * static_cast<float>(i / 6), 0})
        ->SetSprite(sprite);
  std::vector<engine::Image*> sparks;
  for (int i = 0; i < 8; ++i)
    sparks.push_back(fx.MakeImage(canvas->gameObject(), {pick(10, 60), pick(10, 60)},
                                  Color(pick(0, 1), pick(0, 1), pick(0, 1), pick(0.3f, 1)), {pick(-300, 300), pick(-400, 400), 0}));
  sparks[3]->SetSprite(sprite);
  sparks[5]->transform().localEulerAngles.z = 30.0f;
  fx.Frame();
  for (int step = 0; step < 6; ++step) {
    for (int f = 0; f < 3; ++f) {  // the backdrop forms after two equal frames and then serves
      for (engine::Image* spark : sparks) spark->transform().localPosition += engine::Vec3(pick(-30, 30), pick(-30, 30), 0);
      if (step == 3 && f == 1) sparks[1]->gameObject()->SetActive(false);
      fx.Frame();
    }
    ExpectSameAsWhole(step);
  }
}

}  // namespace
