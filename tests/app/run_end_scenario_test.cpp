// How a run of `kestrel` ends: a quit signal goes through the application-quit path in a window
// and headless, and hostile host files at launch are moved aside instead of ending the game.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/scene_paths.h"
#include "support/child_process.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One way of ending a run: the signal to send, and whether the game runs headless or with a
// window.
struct Ending {
  int signal;
  bool headless;
};

class QuitSignal : public ::testing::TestWithParam<Ending> {};

// A run without a frame or time limit ends only when it is told to, so a clean exit here has to
// come from the signal.
TEST_P(QuitSignal, EndsARunWithoutALimitThroughTheQuitPath) {
  const Ending ending = GetParam();
  testing_support::TempDir data("kestrel-signal");
  // Started in the shooter, whose flow controller logs the application-quit notice.
  std::vector<std::string> argv = {KESTREL_APP_PATH, "--data-dir", data.str(), "--scene", kShooterScenePath};
  // The flag is the only difference between the two modes; both get the same SDL drivers from the
  // environment.
  if (ending.headless) argv.push_back("--headless");
  // A window on SDL's offscreen video driver: the windowed frame loop without a display.
  testing_support::ChildProcess game(argv, data.path() / "output.txt",
                                     {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_TRUE(game.ok()) << game.error();
  // The signal has to wait for this log line. Sent during startup, it could arrive before the
  // program handles it, and the default action would kill the process.
  ASSERT_TRUE(game.WaitForOutput("Start Load Config!", 30s)) << game.Output();
  game.Signal(ending.signal);
  const std::optional<int> status = game.Wait(20s);
  ASSERT_TRUE(status) << "still running after the signal";
  // A process killed by the signal fails WIFEXITED, so this passes only when the game ended by
  // itself with code 0.
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << game.Output();

  const std::string output = game.Output();
  const std::string received = std::string("Quit: ") + (ending.signal == SIGTERM ? "SIGTERM" : "SIGINT") + " received";
  const auto at = output.find(received);
  ASSERT_NE(at, std::string::npos) << output;
  // The search starts at the signal's own line, so a quit notice logged before it would not count.
  EXPECT_NE(output.find("-----------------OnApplicationQuit", at), std::string::npos) << output;
  EXPECT_TRUE(fs::exists(data.path() / "prefs.sqlite"));
}

INSTANTIATE_TEST_SUITE_P(RunEnd, QuitSignal,
                         ::testing::Values(Ending{SIGTERM, true}, Ending{SIGINT, true}, Ending{SIGTERM, false},
                                           Ending{SIGINT, false}),
                         [](const auto& param) {
                           // GoogleTest needs unique names of letters and digits; these come out
                           // as TermHeadless, IntHeadless, TermWindow and IntWindow.
                           return std::string(param.param.signal == SIGTERM ? "Term" : "Int") +
                                  (param.param.headless ? "Headless" : "Window");
                         });

TEST(RunEnd, AHostSettingsFileNested100000DeepIsMovedAsideAtLaunch) {
  testing_support::TempDir data("kestrel-deep-host");
  const fs::path settings = data.path() / "host-settings.json";
  // The brackets are balanced, so the text is well-formed JSON and only its depth can be the
  // reason to reject it.
  testing_support::WriteFile(settings, "{\"metaData\":" + std::string(100000, '[') + std::string(100000, ']') + "}");
  // The first launch has to move the file aside and leave a good one in its place; the second
  // proves it by starting on the same directory without a warning.
  for (int launch = 0; launch < 2; ++launch) {
    const auto [code, output] = testing_support::RunToEnd(
        {KESTREL_APP_PATH, "--headless", "--frames", "5", "--data-dir", data.str()}, 60s);
    ASSERT_EQ(code, 0) << output;
    const bool warned = output.find("is damaged (nested deeper than 64 levels); moved aside to") != std::string::npos;
    EXPECT_EQ(warned, launch == 0) << output;
  }
  int aside = 0;
  for (const auto& entry : fs::directory_iterator(data.path())) {
    const std::string name = entry.path().filename().string();
    // rfind with position 0 tests for a prefix. One match after two launches means the second
    // launch moved nothing aside, and no name may keep a .tmp from an unfinished write.
    if (name.rfind("host-settings.json.damaged-", 0) == 0) ++aside;
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  }
  EXPECT_EQ(aside, 1);
  // Parsing throws on malformed text, so this also shows that the replacement is complete JSON.
  const nlohmann::json fresh = nlohmann::json::parse(testing_support::ReadFile(settings));
  EXPECT_EQ(fresh["metaData"]["TVChannelID"], "desktop");
}

}  // namespace
