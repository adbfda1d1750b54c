// The game's launch as a player sees it: `kestrel` started headless fetches its configuration
// from the configuration server when one answers, and falls back to the packaged file when none
// does; the log shows the loader's steps in order.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/config_test_env.h"
#include "support/child_process.h"
#include "support/devserver_process.h"
#include "support/temp_dir.h"

namespace {

using config_test::PackagedAssets;
using config_test::ReadFile;
using config_test::TestAssets;

// Runs the game headless for a few seconds of game time; returns every line it logged.
std::vector<std::string> RunGame(const TestAssets& assets, const std::string& dataDir) {
  const std::string cmd = "KESTREL_ASSETS=" + assets.root().string() + " " + KESTREL_APP_PATH +
                          " --headless --seconds 3 --data-dir " + dataDir + " 2>&1";
  std::vector<std::string> lines;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return lines;
  std::array<char, 4096> buffer{};
  std::string current;
  while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
    current += buffer.data();
    if (!current.empty() && current.back() == '\n') {
      current.pop_back();
      lines.push_back(current);
      current.clear();
    }
  }
  EXPECT_EQ(pclose(pipe), 0) << "kestrel did not end cleanly";
  return lines;
}

// Index of the first line at or after `from` that contains text, or -1.
int Find(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
  for (int i = from; i < static_cast<int>(lines.size()); ++i)
    if (lines[static_cast<std::size_t>(i)].find(text) != std::string::npos) return i;
  return -1;
}

// The packaged AppConfig with every configuration address pointing at `url`.
void PointAppConfigAt(const TestAssets& assets, const std::string& url) {
  nlohmann::json app = nlohmann::json::parse(ReadFile(PackagedAssets() / "Configs" / "AppConfig.json"));
  for (auto& entry : app["localizedConfigs"]) entry["configURL"] = url;
  assets.WriteAppConfig(app.dump(2));
  config_test::WriteFile(assets.GameConfigPath(), ReadFile(PackagedAssets() / "Configs" / "GameConfig" / "GameConfig.json"));
}

// Every line, in order; -1 when one is missing or out of order.
int InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
  int at = 0;
  for (const auto& text : expected) {
    at = Find(lines, text, at);
    if (at < 0) return -1;
    ++at;
  }
  return at;
}

TEST(Launch, FetchesTheConfigurationFromTheServer) {
  testing_support::DevServer server;
  ASSERT_TRUE(server.ok()) << server.error();
  TestAssets assets;
  PointAppConfigAt(assets, server.Url("/config?version={0}&time={1}"));
  testing_support::TempDir data("kestrel-launch");

  const std::vector<std::string> lines = RunGame(assets, data.str());
  EXPECT_GE(InOrder(lines, {"Start Load Config!", "Load Config. ReadLocal=True", "config url:" + server.BaseUrl(),
                            "UserLabel:", "UserLabel:User", "Config Loaded!", "LoadConfig_Success"}),
            0);
  // The first attempt reached the server: no packaged fallback and no second stage.
  EXPECT_EQ(Find(lines, "use local gameconfig!"), -1);
  EXPECT_EQ(Find(lines, "Start Load Remote Config!"), -1);
  EXPECT_TRUE(server.WaitForLine("GET /config"));
}

TEST(Launch, FallsBackToThePackagedConfigurationWhenNoServerAnswers) {
  // A server that started and stopped leaves a port that nobody listens on.
  std::string url;
  {
    testing_support::DevServer server;
    ASSERT_TRUE(server.ok()) << server.error();
    url = server.Url("/config?version={0}&time={1}");
  }
  TestAssets assets;
  PointAppConfigAt(assets, url);
  testing_support::TempDir data("kestrel-launch");

  const std::vector<std::string> lines = RunGame(assets, data.str());
  EXPECT_GE(InOrder(lines, {"Start Load Config!", "Load Config. ReadLocal=True", "config url:", "error:",
                            "use local gameconfig!", "UserLabel:", "Config Loaded!", "Start Load Remote Config!",
                            "Load Config. ReadLocal=False"}),
            0);
  EXPECT_EQ(Find(lines, "Remote Config Loaded!"), -1);
}

TEST(Launch, QuittingCancelsARequestTheServerNeverAnswers) {
  // The server takes the configuration request and holds it for ten minutes.
  testing_support::DevServer server({"--slow-ms", "600000"});
  ASSERT_TRUE(server.ok()) << server.error();
  TestAssets assets;
  PointAppConfigAt(assets, server.Url("/config?version={0}&time={1}"));
  testing_support::TempDir data("kestrel-launch");

  const auto start = std::chrono::steady_clock::now();
  const auto [code, output] = testing_support::RunToEnd(
      {KESTREL_APP_PATH, "--headless", "--seconds", "1", "--data-dir", data.str()}, std::chrono::seconds(60),
      {{"KESTREL_ASSETS", assets.root().string()}});
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(code, 0) << output;
  EXPECT_NE(output.find("config url:" + server.BaseUrl()), std::string::npos) << output;
  EXPECT_NE(output.find("failed: cancelled: the application is quitting"), std::string::npos) << output;
  // The request's own timeout is 10 s: the run did not wait for it.
  EXPECT_LT(elapsed, std::chrono::seconds(5));
}

TEST(Launch, RefusesToStartWithoutItsApplicationConfiguration) {
  TestAssets assets;
  testing_support::TempDir data("kestrel-launch");
  const std::string cmd = "KESTREL_ASSETS=" + assets.root().string() + " " + KESTREL_APP_PATH +
                          " --headless --frames 5 --data-dir " + data.str() + " >/dev/null 2>&1";
  EXPECT_NE(std::system(cmd.c_str()), 0);
}

}  // namespace
