// Test environment of the classic suites: the classic scene headless on a fresh data folder,
// a board seeded through the stored save, moves by scripted keys or swipes, and frames run
// until the board is back to Playing.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "classic/classic_board.h"
#include "classic/old_game_manager.h"
#include "classic/score_tracker.h"
#include "config/config_manager.h"
#include "config/game_config.h"
#include "engine/core/runtime.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/canvas.h"
#include "platform/old_audio_manager.h"
#include "scenes/classic_scene.h"
#include "support/engine_fixture.h"

namespace classic_test {

using Cells = std::array<int, ClassicBoard::kCells>;
using GameState = OldGameManager::GameState;
using GameConfigLoader = TovarGames::Config::ConfigManager<NewLogic::Config::GameConfig>;

inline std::string Describe(const Cells& cells) {
  std::ostringstream out;
  for (int r = 0; r < ClassicBoard::kRows; ++r) {
    out << (r ? " / " : "");
    for (int c = 0; c < ClassicBoard::kColumns; ++c)
      out << (c ? " " : "") << cells[static_cast<std::size_t>(ClassicBoard::IndexOf(r, c))];
  }
  return out.str();
}

// Slow, distinct timings, so that a test can look at a move halfway.
inline NewLogic::Config::GameConfig SlowTimings() {
  NewLogic::Config::GameConfig config;
  config.oneStepSpeed = 0.2f;
  config.twoStepSpeed = 0.4f;
  config.threeStepSpeed = 0.6f;
  config.mergeChangeSizeWaitDownTime = 0.1f;
  config.mergeChangeSizeDownTime = 0.2f;
  config.itemAppearTime = 0.3f;
  return config;
}

struct ClassicSetup {
  std::string board;      // stored "blockIndexAndNumber"; not stored when empty
  int score = 0;          // stored "score" (a game is resumed when > 0)
  std::map<std::string, engine::PrefValue> extra;  // any other stored keys
  std::shared_ptr<NewLogic::Config::GameConfig> config;  // the loaded configuration; default when null
};

class ClassicGame {
 public:
  explicit ClassicGame(testing_support::HeadlessOptions options = {}) : game_(options) {}
  ~ClassicGame() { GameConfigLoader::Release(); }
  ClassicGame(const ClassicGame&) = delete;
  ClassicGame& operator=(const ClassicGame&) = delete;

  testing_support::HeadlessGame& game() { return game_; }
  OldGameManager* board() { return OldGameManager::Instance(); }
  com::Pax::MobileThird::OldAudioManager* audio() { return com::Pax::MobileThird::OldAudioManager::Instance(); }

  // Stores the setup, loads the scene and runs its first frames (the tiles have grown in).
  void Start(const ClassicSetup& setup = {}) {
    if (!setup.board.empty()) engine::PlayerPrefs::SetString(OldGameManager::saveFlag, setup.board);
    if (setup.score != 0) engine::PlayerPrefs::SetInt(OldGameManager::kScoreKey, setup.score);
    for (const auto& [key, value] : setup.extra) {
      if (const int* i = std::get_if<int>(&value)) engine::PlayerPrefs::SetInt(key, *i);
      if (const float* f = std::get_if<float>(&value)) engine::PlayerPrefs::SetFloat(key, *f);
      if (const std::string* s = std::get_if<std::string>(&value)) engine::PlayerPrefs::SetString(key, *s);
    }
    if (setup.config) GameConfigLoader::Instance()->config = setup.config;
    game_.Load(scenes::kClassicScene);
    game_.Seconds(kGrowIn);
  }

  Cells cells() { return board()->Board().Cells(); }
  int score() { return ScoreTracker::Instance ? ScoreTracker::Instance->Score() : -1; }

  // Runs until the board accepts input again (a move takes at most threeStepSpeed).
  void Settle() {
    game_.runtime().RunUntil([this] { return board()->State != GameState::WaitingForMoveToEnd; }, 600);
    game_.Frames(2);
  }
  // A key pressed now, then the move played out.
  void Press(const std::string& key) {
    game_.Play("0 key " + key + "\n");
    game_.Frames(2);
    Settle();
  }

  // Viewport coordinates (0..1, bottom left) of a point of the game canvas.
  engine::Vec2 Viewport(engine::Vec2 canvasPoint) {
    engine::GameObject* canvas = engine::Find("Canvas");
    const float scale = canvas->GetComponent<engine::Canvas>()->scaleFactor();
    const auto w = static_cast<float>(engine::Screen::width());
    const auto h = static_cast<float>(engine::Screen::height());
    return {(w / 2.0f + canvasPoint.x * scale) / w, (h / 2.0f + canvasPoint.y * scale) / h};
  }
  // A click on a point of the game canvas, played from now; the frames after it run.
  void Click(engine::Vec2 canvasPoint) {
    const engine::Vec2 v = Viewport(canvasPoint);
    const std::string at = std::to_string(v.x) + " " + std::to_string(v.y);
    game_.Play("0 down " + at + "\n0.05 up " + at + "\n");
    game_.Seconds(0.15f);
  }

  // A click on the middle of a scene object ("Canvas/MainPanel/SettingButton").
  void Click(const std::string& path) {
    engine::GameObject* obj = engine::Find(path);
    ASSERT_NE(obj, nullptr) << path;
    const engine::Vec3 p = obj->transform.position();
    Click(engine::Vec2{p.x, p.y});
  }

  static constexpr float kGrowIn = 0.5f;  // seconds: past the default itemAppearTime

 private:
  testing_support::HeadlessGame game_;
};

}  // namespace classic_test
