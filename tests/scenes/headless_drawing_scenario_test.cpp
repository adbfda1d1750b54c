// A headless game plays the same whether its frames are drawn or not: the command line with
// the same seed and shots, once drawing every frame and taking screenshots along the way, once
// drawing nothing until the last frame is saved.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/file_text.h"
#include "support/temp_dir.h"

namespace {

constexpr double kPlaySeconds = 40.0;  // long enough for a game over and a second game

// Every stored row as "key|type|value", in key order.
constexpr const char* kDeviceIdKey = "__CommonUtils_UDID___";

std::vector<std::string> StoredRows(const std::filesystem::path& dataDir) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  const std::string path = (dataDir / "prefs.sqlite").string();
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM prefs ORDER BY key", -1, &stmt, nullptr) ==
        SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        // The device id is made fresh for each install (a random id and the time).
        if (std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == kDeviceIdKey) continue;
        std::string row;
        for (int c = 0; c < 3; ++c) {
          if (c) row += '|';
          row += reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        }
        rows.push_back(row);
      }
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return rows;
}

// Enter on the loader and on the home screen, the tutorial tap, then a shot every 0.6 s into a
// column picked by a fixed sequence.
std::string Shots() {
  const char* columns[] = {"0.173", "0.336", "0.5", "0.664", "0.827"};
  std::string script = "0.4 key return\n2.0 key return\n2.6 down 0.5 0.3\n2.7 up 0.5 0.3\n";
  unsigned seed = 7;
  for (double t = 3.2; t < kPlaySeconds; t += 0.6) {
    seed = seed * 1103515245u + 12345u;
    const char* x = columns[(seed >> 16) % 5];
    script += std::to_string(t) + " down " + x + " 0.3\n" + std::to_string(t + 0.1) + " up " + x + " 0.3\n";
  }
  return script;
}

int RunGame(const testing_support::TempDir& dir, const std::string& name, const std::string& script,
            const std::string& extra) {
  const std::filesystem::path scriptFile = dir.path() / (name + ".txt");
  testing_support::WriteFile(scriptFile, script);
  const std::string cmd = std::string(KESTREL_APP_PATH) + " --headless --seed 3 --seconds " +
                          std::to_string(kPlaySeconds) + " --script " + scriptFile.string() + " --data-dir " +
                          (dir.path() / name).string() + " --screenshot " + (dir.path() / (name + ".png")).string() +
                          " " + extra + " 2>/dev/null";
  return std::system(cmd.c_str());
}

TEST(HeadlessDrawing, AGamePlaysTheSameWhetherItsFramesAreDrawnOrNot) {
  testing_support::TempDir dir("kestrel-drawing");
  std::string shots;
  for (const char* t : {"3.0", "12.5", "25.0"})
    shots += std::string(t) + " screenshot " + (dir.path() / ("shot-" + std::string(t) + ".png")).string() + "\n";
  ASSERT_EQ(RunGame(dir, "drawn", Shots() + shots, "--draw-every-frame"), 0);
  ASSERT_EQ(RunGame(dir, "undrawn", Shots(), ""), 0);

  for (const char* t : {"3.0", "12.5", "25.0"})
    EXPECT_TRUE(std::filesystem::exists(dir.path() / ("shot-" + std::string(t) + ".png"))) << t;
  const std::vector<std::string> drawn = StoredRows(dir.path() / "drawn");
  ASSERT_GT(drawn.size(), 30u);  // a game was played and saved
  EXPECT_EQ(StoredRows(dir.path() / "undrawn"), drawn);
  // The last frames are the same picture.
  const std::string drawnPng = testing_support::ReadFile(dir.path() / "drawn.png");
  ASSERT_FALSE(drawnPng.empty());
  EXPECT_TRUE(drawnPng == testing_support::ReadFile(dir.path() / "undrawn.png"));
}

}  // namespace
