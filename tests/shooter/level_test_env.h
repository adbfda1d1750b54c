// Level-mode test environment: a level table written into a temporary assets folder.
#pragma once

#include <fstream>
#include <string>

#include "player/game_data_test_env.h"
#include "shooter/game_level_manger.h"

namespace shooter_test {

class LevelTest : public ShooterDataTest {
 protected:
  void SetUp() override {
    ShooterDataTest::SetUp();
    oldRoot_ = engine::Resources::Root();
  }
  void TearDown() override {
    engine::Resources::SetRoot(oldRoot_);
    ShooterDataTest::TearDown();
  }

  // Uses a table with this text as "Json/Level"; nullptr means no table file at all.
  void UseTable(const char* text) {
    std::filesystem::path assets = dir() / "assets";
    std::filesystem::create_directories(assets / "Json");
    std::filesystem::remove(assets / "Json" / "Level.json");
    if (text) std::ofstream(assets / "Json" / "Level.json") << text;
    engine::Resources::SetRoot(assets.string());
  }
  void UseShippedTable() { engine::Resources::SetRoot(oldRoot_); }

  GameLevelManger* StartLevels() {
    auto* levels = engine::CreateObject("Levels")->AddComponent<GameLevelManger>();
    levels->Init();
    return levels;
  }

 private:
  std::string oldRoot_;
};

}  // namespace shooter_test
