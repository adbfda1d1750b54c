// A whole headless engine run driven by an input script: scripted clicks reach the UI, tweens
// move things frame by frame, and script screenshots are PNG files of the frame at that time.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"
#include "support/watchdog.h"

namespace {

using engine::Color;
using engine::Pixel;
using engine::Vec2;

// A PNG file decoded to RGBA; pixels addressed like Renderer::ReadPixel (bottom-left origin).
class PngImage {
 public:
  explicit PngImage(const std::string& path) { ok_ = engine::DecodePNGFile(path, image_); }
  bool ok() const { return ok_; }
  int width() const { return image_.width; }
  int height() const { return image_.height; }
  Pixel At(Vec2 screen) const {
    const int x = static_cast<int>(screen.x);
    const int row = image_.height - 1 - static_cast<int>(screen.y);
    const std::uint8_t* p = image_.rgba.data() + (static_cast<std::ptrdiff_t>(row) * image_.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }

 private:
  engine::ImageRGBA image_;
  bool ok_ = false;
};

constexpr Pixel kBlack{0, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kWhite{255, 255, 255, 255};

TEST(HeadlessRun, ScriptedClicksTweensAndScreenshotsThroughWholeFrames) {
  testing_support::HeadlessGame game;
  testing_support::TempDir shots("kestrel-shots");
  engine::Application::SetTargetFrameRate(30);

  engine::GameObject* root = engine::CreateObject("Canvas");
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {640.0f, 1136.0f};
  auto* canvas = root->AddComponent<engine::Canvas>();

  // A green square that a linear tween carries from x = -200 to x = 200 in one second.
  engine::GameObject* mover = engine::CreateObject("Mover", root);
  mover->transform.sizeDelta = {100.0f, 100.0f};
  mover->transform.localPosition = {-200.0f, 200.0f, 0.0f};
  mover->AddComponent<engine::Image>()->SetColor(Color(0, 1, 0, 1));
  engine::DOLocalMoveX(mover, 200.0f, 1.0f).SetEase(engine::Ease::Linear);

  // A white button that turns red when clicked.
  engine::GameObject* buttonObj = engine::CreateObject("Button", root);
  buttonObj->transform.sizeDelta = {200.0f, 100.0f};
  buttonObj->transform.localPosition = {0.0f, -300.0f, 0.0f};
  auto* face = buttonObj->AddComponent<engine::Image>();
  auto* button = buttonObj->AddComponent<engine::Button>();
  button->transition = engine::ButtonTransition::None;
  int clicks = 0;
  button->onClick.AddListener([&] {
    ++clicks;
    face->SetColor(Color(1, 0, 0, 1));
  });

  canvas->RefreshRect();
  const Vec2 buttonScreen = engine::UI::CanvasToScreen(*canvas, {0.0f, -300.0f});
  const std::string x = std::to_string(buttonScreen.x / 450.0f);
  const std::string y = std::to_string(buttonScreen.y / 800.0f);
  const std::string half = (shots.path() / "half.png").string();
  const std::string end = (shots.path() / "end.png").string();
  game.Play("# scripted run\n"
            "0.5 screenshot " + half + "\n"
            "0.7 down " + x + " " + y + "\n"
            "0.8 up " + x + " " + y + "\n"
            "1.5 screenshot " + end + "\n");
  game.Seconds(2.0f);
  EXPECT_EQ(clicks, 1);

  // At t = 0.5 (frame 15) the square is half way, at x = 0; the button is still white.
  PngImage first(half);
  ASSERT_TRUE(first.ok()) << half;
  EXPECT_EQ(first.width(), 450);
  EXPECT_EQ(first.height(), 800);
  EXPECT_EQ(first.At(engine::UI::CanvasToScreen(*canvas, {0.0f, 200.0f})), kGreen);
  EXPECT_EQ(first.At(engine::UI::CanvasToScreen(*canvas, {-200.0f, 200.0f})), kBlack);
  EXPECT_EQ(first.At(engine::UI::CanvasToScreen(*canvas, {200.0f, 200.0f})), kBlack);
  EXPECT_EQ(first.At(buttonScreen), kWhite);

  // After the tween and the click.
  PngImage last(end);
  ASSERT_TRUE(last.ok()) << end;
  EXPECT_EQ(last.At(engine::UI::CanvasToScreen(*canvas, {200.0f, 200.0f})), kGreen);
  EXPECT_EQ(last.At(engine::UI::CanvasToScreen(*canvas, {0.0f, 200.0f})), kBlack);
  EXPECT_EQ(last.At(buttonScreen), kRed);
}

// --seconds counts the unscaled clock, as the input script does: a run held at time scale 0
// (a full-screen ad waiting to be closed) still ends.
TEST(HeadlessRun, ARunOfSomeSecondsEndsWhileTheGameIsPaused) {
  testing_support::HeadlessGame game;
  engine::Application::SetTargetFrameRate(30);
  engine::Time::SetTimeScale(0.0f);
  {
    testing_support::Watchdog limit(std::chrono::seconds(10), "a headless run held at time scale 0");
    game.engine().RunHeadless(0, 0.5);
  }
  EXPECT_GE(game.runtime().unscaledTime, 0.5 - 1e-6);
  EXPECT_LT(game.runtime().unscaledTime, 0.6);
  EXPECT_EQ(game.runtime().time, 0.0);
  engine::Time::SetTimeScale(1.0f);
}

}  // namespace
