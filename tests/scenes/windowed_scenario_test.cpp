// The game in a real window (an X server of its own, Xvfb): from the loader to the home screen
// and into the shooter with the keys, then the window is closed by the script's quit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/render/png.h"
#include "support/temp_dir.h"

namespace {

bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

// How many different colours the picture has (a blank or black frame has one).
int Colours(const std::string& png) {
  engine::ImageRGBA image;
  if (!engine::DecodePNGFile(png, image)) return 0;
  std::set<std::uint32_t> seen;
  for (int y = 0; y < image.height; y += 7)
    for (int x = 0; x < image.width; x += 7) {
      const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
      seen.insert(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
    }
  return static_cast<int>(seen.size());
}

TEST(Windowed, PlaysFromTheLoaderInARealWindowWithAWideWindowLetterboxed) {
  if (!Have("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/bootstrap installs it)";
  testing_support::TempDir dir("kestrel-window");
  const std::string script = (dir.path() / "keys.txt").string();
  const std::string home = (dir.path() / "home.png").string();
  const std::string play = (dir.path() / "play.png").string();
  {
    std::ofstream out(script);
    out << "1.5 key return\n"
           "3.0 screenshot " << home << "\n"
           "3.2 key return\n"
           "4.5 key space\n"
           "5.5 screenshot " << play << "\n"
           "6.0 quit\n";
  }
  // A landscape window: the portrait game shows whole, letterboxed.
  const std::string cmd = "xvfb-run -a -s '-screen 0 1024x768x24' env SDL_AUDIODRIVER=dummy " +
                          std::string(KESTREL_APP_PATH) + " --width 800 --height 450 --seconds 20 --script " + script +
                          " --data-dir " + dir.str() + " >" + (dir.path() / "run.log").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "see " << (dir.path() / "run.log");
  ASSERT_TRUE(std::filesystem::exists(home));
  ASSERT_TRUE(std::filesystem::exists(play));
  EXPECT_GT(Colours(home), 20);
  EXPECT_GT(Colours(play), 20);
  // The game was in play when the window closed: it was saved.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.sqlite"));
}

}  // namespace
