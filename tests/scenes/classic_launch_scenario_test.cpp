// Classic 2048 through the game's executable: a game played with scripted keys and quit comes
// back at the next launch on the same data folder, board and score as they were.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classic/board_save_text.h"
#include "config/config_test_env.h"
#include "engine/render/png.h"
#include "scenes/classic_scene.h"
#include "support/temp_dir.h"

namespace {

using config_test::PackagedAssets;
using config_test::ReadFile;
using config_test::TestAssets;

// The packaged configuration, with a configuration server that never answers (so the run is
// the same wherever it runs).
void UseLocalConfiguration(const TestAssets& assets) {
  nlohmann::json app = nlohmann::json::parse(ReadFile(PackagedAssets() / "Configs" / "AppConfig.json"));
  for (auto& entry : app["localizedConfigs"]) entry["configURL"] = "http://127.0.0.1:9/config?version={0}&time={1}";
  assets.WriteAppConfig(app.dump(2));
  // No reward server here: with the envelopes off, no login failure tip covers the board.
  nlohmann::json game = nlohmann::json::parse(ReadFile(PackagedAssets() / "Configs" / "GameConfig" / "GameConfig.json"));
  for (auto& entry : game["configs"]) entry["openCashRed"] = false;
  config_test::WriteFile(assets.GameConfigPath(), game.dump(2));
}

// Runs the classic scene headless; returns its log, or nullopt when it did not end cleanly.
std::optional<std::string> RunClassic(const TestAssets& assets, const std::string& dataDir, const std::string& args) {
  const std::string cmd = "KESTREL_ASSETS=" + assets.root().string() + " " + KESTREL_APP_PATH + " --scene " +
                          scenes::kClassicScene + " --headless --seed 3 --data-dir " + dataDir + " " + args + " 2>&1";
  std::string log;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) log += buffer.data();
  if (pclose(pipe) != 0) return std::nullopt;
  return log;
}

std::optional<std::string> StoredText(const std::string& dataDir, const std::string& key) {
  std::optional<std::string> value;
  sqlite3* db = nullptr;
  const std::string path = dataDir + "/prefs.sqlite";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &stmt, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(stmt) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return value;
}

std::vector<std::uint8_t> Pixels(const std::string& png) {
  engine::ImageRGBA image;
  if (!engine::DecodePNGFile(png, image)) return {};
  return image.rgba;
}

TEST(ClassicLaunch, AQuitGameComesBackAtTheNextLaunch) {
  TestAssets assets;
  UseLocalConfiguration(assets);
  testing_support::TempDir dir("kestrel-classic-launch");
  const std::string script = (dir.path() / "moves.txt").string();
  config_test::WriteFile(script, "0.5 key left\n0.9 key up\n1.3 key right\n1.7 key down\n2.1 key h\n2.5 key k\n");
  const std::string first = (dir.path() / "first.png").string();
  const std::string second = (dir.path() / "second.png").string();

  const auto played = RunClassic(assets, dir.str(), "--seconds 4 --script " + script + " --screenshot " + first);
  ASSERT_TRUE(played);
  EXPECT_NE(played->find("[log] 重开"), std::string::npos);
  const std::optional<std::string> board = StoredText(dir.str(), "blockIndexAndNumber");
  const std::optional<std::string> score = StoredText(dir.str(), "score");
  ASSERT_TRUE(board && score);
  const BoardSaveText::Parts parts = BoardSaveText::Read(*board);
  EXPECT_GE(parts.pairs.size(), 3u) << *board;
  EXPECT_EQ(parts.skipped, 0) << *board;
  EXPECT_GT(std::stoi(*score), 0);

  const auto resumed = RunClassic(assets, dir.str(), "--seconds 1 --screenshot " + second);
  ASSERT_TRUE(resumed);
  EXPECT_NE(resumed->find("[log] 继续"), std::string::npos);
  EXPECT_EQ(resumed->find("[log] 重开"), std::string::npos);
  // Nothing moved in the second run: the stored game is untouched, and the screen shows the
  // same board, score and best as the last frame of the first run.
  EXPECT_EQ(StoredText(dir.str(), "blockIndexAndNumber"), board);
  EXPECT_EQ(StoredText(dir.str(), "PlayCount"), "2");
  const std::vector<std::uint8_t> before = Pixels(first);
  const std::vector<std::uint8_t> after = Pixels(second);
  ASSERT_FALSE(before.empty());
  EXPECT_TRUE(before == after) << "the resumed screen differs from the one the game was left on";
}

}  // namespace
