// The demo scene through real headless frames: what it draws, and a scripted click.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/screen_size.h"
#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "scenes/demo_controller.h"
#include "scenes/demo_scene.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

using testing_support::HeadlessGame;

bool Near(engine::Pixel p, int r, int g, int b, int tolerance = 6) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

scenes::DemoController* Controller() { return engine::FindObjectOfType<scenes::DemoController>(); }

TEST(DemoScene, DrawsBackgroundBricksAndTexts) {
  HeadlessGame game;
  game.Load(scenes::kDemoScene);
  game.Frames(60);
  engine::Renderer& r = game.engine().renderer();
  // The background fills the screen.
  EXPECT_TRUE(Near(r.ReadPixel(8, 8), 26, 31, 56));
  EXPECT_TRUE(Near(r.ReadPixel(440, 790), 26, 31, 56));
  // The first brick (canvas -240, 60; 104 units) away from its number.
  EXPECT_TRUE(Near(r.ReadPixel(225 - 169 - 25, 400 + 42 + 25), 237, 227, 217));
  // The title's white glyphs and the subtitle's golden ones are drawn in their bands.
  int white = 0;
  int golden = 0;
  for (int x = 40; x < 410; ++x) {
    for (int y = 660; y < 720; y += 2)
      if (Near(r.ReadPixel(x, y), 255, 255, 255, 30)) ++white;
    for (int y = 600; y < 630; y += 2)
      if (Near(r.ReadPixel(x, y), 255, 217, 102, 40)) ++golden;
  }
  EXPECT_GT(white, 100);
  EXPECT_GT(golden, 50);
  ASSERT_NE(Controller(), nullptr);
  EXPECT_EQ(Controller()->ticks(), 0);
  // The routine started on the first frame; 3.05 s in, it has ticked three times.
  game.Seconds(2.05f);
  EXPECT_EQ(Controller()->ticks(), 3);
}

TEST(DemoScene, ScriptedClickPressesTheButton) {
  HeadlessGame game;
  game.Load(scenes::kDemoScene);
  game.Frames(2);
  // The button sits at canvas (0, -420): viewport y = (400 - 420 * 450 / 640) / 800.
  game.Play(
      "0.1 down 0.5 0.131\n"
      "0.2 up 0.5 0.131\n"
      "0.4 down 0.05 0.131\n"  // outside the button: no click
      "0.5 up 0.05 0.131\n");
  game.Seconds(1.0f);
  ASSERT_NE(Controller(), nullptr);
  EXPECT_EQ(Controller()->clicks(), 1);
  engine::GameObject* button = engine::Find("Canvas/Button");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetComponentInChildren<engine::Text>()->text(), "Clicked 1 time");
}

TEST(DemoScene, HeadlessRunWritesTheScreenshot) {
  testing_support::TempDir dir;
  const std::string png = (dir.path() / "out.png").string();
  const std::string cmd = std::string(KESTREL_APP_PATH) + " --scene " + scenes::kDemoScene +
                          " --headless --frames 60 --screenshot " + png + " --data-dir " + dir.str() +
                          " 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  engine::ImageRGBA image;
  ASSERT_TRUE(engine::DecodePNGFile(png, image));
  EXPECT_EQ(image.width, engine::kDefaultScreenWidth);
  EXPECT_EQ(image.height, engine::kDefaultScreenHeight);
  // Top-left pixel of the file: the background.
  const std::uint8_t* px = image.rgba.data();
  EXPECT_TRUE(Near({px[0], px[1], px[2], px[3]}, 26, 31, 56));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.sqlite"));
}

}  // namespace
