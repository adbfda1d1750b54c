// Test environment of the player data and level suites: a real Runtime and PrefStore on a
// temporary data folder, launches and relaunches, the stored rows read back from the SQLite
// file, captured log lines, and a scripted board (FakeBoard) behind BoardState.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/debug_manager.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "engine/store/player_prefs.h"
#include "player/board_state.h"
#include "player/game_data_manager.h"
#include "skins/config_manager_by_new_game.h"
#include "support/log_recorder.h"
#include "support/temp_dir.h"

namespace shooter_test {

// A board whose columns, tally, descent and coins the test sets; it records the calls it gets.
class FakeBoard : public engine::Behaviour<FakeBoard>, public BoardState {
 public:
  std::map<int, std::vector<int>> columns;
  std::map<int, int> tally;
  float downValue = 0.0f;
  int money = 0;
  std::vector<bool> levelUpCalls;

  std::map<int, std::vector<int>> ColumnNumbers() const override { return columns; }
  std::map<int, int> NumberTally() const override { return tally; }
  float CurrentDownValue() const override { return downValue; }
  int CollectedMoney() const override { return money; }
  void SetCollectedMoney(int value) override { money = value; }
  void SetLevelUpContent(bool Leapfrogto) override { levelUpCalls.push_back(Leapfrogto); }
};

class FakeMoneyAnim : public engine::Behaviour<FakeMoneyAnim>, public GameOverMoneyAnim {
 public:
  std::vector<std::pair<bool, int>> calls;
  void ShowGameOverMoneyAnim(bool isDouble, int num) override { calls.emplace_back(isDouble, num); }
};

// One row of the prefs table as the file holds it.
struct StoredRow {
  std::string type;
  std::string text;    // value as text (strings, ints)
  double number = 0;   // value as a number (ints, floats)
};

// Skins used by most tests: DAY and NOTEBOOK free, three for coins.
inline std::vector<SkinInfo> TestSkins() {
  return {SkinInfo(SkinType::DAY, SkinType::DAY, 0, "#FFFFFF"),
          SkinInfo(SkinType::NOTEBOOK, SkinType::DAY, 0, "#000000"),
          SkinInfo(SkinType::NIGHT, SkinType::DAY, 300, "#FFFFFF"),
          SkinInfo(SkinType::NEON, SkinType::DAY, 600, "#FFFFFF"),
          SkinInfo(SkinType::Wooden, SkinType::DAY, 1500, "#FFFFFF")};
}

class ShooterDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugManager::Instance()->DEBUG = true;
    logs_.emplace();
    Launch();
  }

  void TearDown() override {
    Shutdown();
    logs_.reset();
    DebugManager::Instance()->DEBUG = false;
  }

  // A fresh application run on the same data folder.
  void Launch() {
    runtime_ = std::make_unique<engine::Runtime>();
    store_ = std::make_unique<engine::PrefStore>((dir_.path() / "prefs.sqlite").string());
    store_->Attach(*runtime_);
  }
  // Ends the run: every object is destroyed and the store commits and closes.
  void Shutdown() {
    runtime_.reset();
    store_.reset();
  }
  void Relaunch() {
    Shutdown();
    Launch();
  }

  // The skin configuration, then the player data, as the flow controller starts them.
  GameDataManager* StartPlayerData(std::vector<SkinInfo> skins = TestSkins()) {
    auto* config = engine::CreateObject("SkinConfig")->AddComponent<ConfigeManagerByNewGame>();
    config->m_ConfigList = std::move(skins);
    config->Init();
    auto* data = engine::CreateObject("PlayerData")->AddComponent<GameDataManager>();
    data->Init();
    return data;
  }

  FakeBoard* AddBoard() { return engine::CreateObject("Board")->AddComponent<FakeBoard>(); }

  void Seed(const std::map<std::string, engine::PrefValue>& values) {
    for (const auto& [key, value] : values) store_->Set(key, value);
    ASSERT_TRUE(store_->Commit());
  }

  // The row of key in the store file, or nullopt when the file has no such row.
  std::optional<StoredRow> Row(const std::string& key) const {
    sqlite3* db = nullptr;
    std::string path = (dir_.path() / "prefs.sqlite").string();
    std::optional<StoredRow> row;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* stmt = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT type, value FROM prefs WHERE key = ?", -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
          StoredRow r;
          r.type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
          const unsigned char* text = sqlite3_column_text(stmt, 1);
          r.text = text ? reinterpret_cast<const char*>(text) : "";
          r.number = sqlite3_column_double(stmt, 1);
          row = r;
        }
      }
      sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return row;
  }

  // Asserts that key is stored with the type and exact text.
  void ExpectStored(const std::string& key, const std::string& type, const std::string& text) const {
    std::optional<StoredRow> row = Row(key);
    ASSERT_TRUE(row.has_value()) << key << " is not stored";
    EXPECT_EQ(row->type, type) << key;
    EXPECT_EQ(row->text, text) << key;
  }
  void ExpectStoredFloat(const std::string& key, float value) const {
    std::optional<StoredRow> row = Row(key);
    ASSERT_TRUE(row.has_value()) << key << " is not stored";
    EXPECT_EQ(row->type, "float") << key;
    EXPECT_FLOAT_EQ(static_cast<float>(row->number), value) << key;
  }

  bool Logged(const std::string& text) const { return logs_->Has(text); }
  std::vector<std::string> Logs() const { return logs_->All(); }
  void ClearLogs() { logs_->Clear(); }

  const std::filesystem::path& dir() const { return dir_.path(); }
  engine::Runtime& runtime() { return *runtime_; }
  engine::PrefStore& store() { return *store_; }

 private:
  testing_support::TempDir dir_{"kestrel-shooter"};
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<engine::PrefStore> store_;
  std::optional<testing_support::LogRecorder> logs_;
};

}  // namespace shooter_test
