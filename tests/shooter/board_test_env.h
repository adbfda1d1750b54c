// Test environment of the board suites: the shooter scene headless on a fresh data folder,
// a board seeded through the stored player data, shots fired by scripted pointer input, and
// frames run until the board settles.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/debug_manager.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui.h"
#include "flow/game_manager.h"
#include "shooter/game_level_manger.h"
#include "player/game_data_manager.h"
#include "scenes/shooter_scene.h"
#include "shooter/brick.h"
#include "shooter/game_play_manager.h"
#include "shooter/next.h"
#include "support/engine_fixture.h"
#include "ui/game_ui_manager.h"

namespace board_test {

using State = GamePlayManager::GameState;
using Columns = std::map<int, std::vector<int>>;

inline const char* StateName(State s) {
  static const char* names[] = {"None", "CourseHandle", "StartWait", "Handle", "Check",
                                "Tween", "Pause", "ContinueWait", "GameOver"};
  return names[static_cast<int>(s)];
}

// Joins numbers as the player data stores a column ("8:2:16").
inline std::string Join(const std::vector<int>& numbers) {
  std::string out;
  for (std::size_t i = 0; i < numbers.size(); ++i) out += (i ? ":" : "") + std::to_string(numbers[i]);
  return out;
}

// Columns without bricks are left out, so expectations list only what the board holds.
inline Columns NonEmpty(const Columns& columns) {
  Columns out;
  for (const auto& [c, numbers] : columns)
    if (!numbers.empty()) out[c] = numbers;
  return out;
}

inline std::string Describe(const Columns& columns) {
  std::ostringstream out;
  for (const auto& [c, numbers] : columns) out << c << ":[" << Join(numbers) << "] ";
  return out.str();
}

struct BoardSetup {
  Columns columns;            // the stored board
  float downValue = 0.0f;     // stored descent (used when the board has bricks)
  bool course = true;         // tutorial completed
  int mode = 0;               // game mode
  bool ads = true;            // ads enabled
  int score = 0;
  int maxScore = 0;
  std::map<std::string, engine::PrefValue> extra;  // any other stored keys
};

class BoardGame {
 public:
  explicit BoardGame(testing_support::HeadlessOptions options = {}) : game_(options) {}

  testing_support::HeadlessGame& game() { return game_; }
  GamePlayManager* board() { return GamePlayManager::Instance(); }
  GameDataManager* data() { return GameDataManager::Instance(); }

  // Stores the setup as a saved game, loads the scene and runs its first frame. weights
  // replace the scene's draw when given (so the preview shows a chosen number); downSpeed
  // replaces the mode's descent speed when not negative.
  void Start(const BoardSetup& setup, std::vector<ValuePer> weights = {}, float downSpeed = -1.0f) {
    int count = 0;
    for (const auto& [c, numbers] : setup.columns) {
      engine::PlayerPrefs::SetString(std::to_string(c), Join(numbers));
      count += static_cast<int>(numbers.size());
    }
    engine::PlayerPrefs::SetInt("BRICKCOUNT", count);
    engine::PlayerPrefs::SetFloat("DOWNVALUE", setup.downValue);
    engine::PlayerPrefs::SetInt("COURSE", setup.course ? 1 : 0);
    engine::PlayerPrefs::SetInt("GAMEMODE", setup.mode);
    engine::PlayerPrefs::SetInt("AD", setup.ads ? 1 : 0);
    engine::PlayerPrefs::SetInt("SCORE", setup.score);
    engine::PlayerPrefs::SetInt("MAXSCORE", setup.maxScore);
    for (const auto& [key, value] : setup.extra) {
      if (auto* i = std::get_if<int>(&value)) engine::PlayerPrefs::SetInt(key, *i);
      if (auto* f = std::get_if<float>(&value)) engine::PlayerPrefs::SetFloat(key, *f);
      if (auto* s = std::get_if<std::string>(&value)) engine::PlayerPrefs::SetString(key, *s);
    }
    game_.Load(scenes::kShooterScene);
    // The scene opens on the home screen; its game starts as the home screen's play button
    // starts it, and the test runs once the home screen has gone.
    game_.Frames(1);
    data()->GameModeInit(setup.mode);
    board()->Show();
    board()->RefreshInitInfo();
    GameUIManager::Instance()->CloseCurrentPanel([] { GamePlayManager::Instance()->GameStartForWait(); }, 0.0f);
    if (!weights.empty()) data()->m_ValueList = weights;
    // A level draws with the level's weights.
    if (!weights.empty() && setup.mode == 2) GameLevelManger::Instance()->m_CurValuePercent = weights;
    if (downSpeed >= 0.0f) data()->m_DownSpeed = downSpeed;
    // The preview shows a number of the test's draw.
    if (!weights.empty() && board()->m_Scene.m_Next) board()->m_Scene.m_Next->Init(2, board()->NextValue());
    for (int i = 0; i < 60 && GameUIManager::Instance()->GetHomePanel()->activeSelf(); ++i) game_.Frames(1);
  }

  // Viewport point of a canvas point.
  engine::Vec2 Viewport(float canvasX, float canvasY) {
    engine::Canvas* canvas = engine::Find("Canvas")->GetComponent<engine::Canvas>();
    const engine::Vec2 px = engine::UI::CanvasToScreen(*canvas, {canvasX, canvasY});
    return {px.x / static_cast<float>(engine::Screen::width()), px.y / static_cast<float>(engine::Screen::height())};
  }

  // A press and release at canvas x over the board (canvas y -200).
  void Tap(float canvasX, float canvasY = -200.0f) {
    const engine::Vec2 v = Viewport(canvasX, canvasY);
    std::ostringstream script;
    script << "0.0 down " << v.x << " " << v.y << "\n0.1 up " << v.x << " " << v.y << "\n";
    game_.Play(script.str());
    game_.Seconds(0.2f);
  }

  // Shoots into a column and runs frames until the board settles.
  void Shoot(int column) {
    Tap(GamePlayManager::SlotX(column));
    Settle();
  }

  // Runs frames until the board waits for the player (or stops), at most maxSeconds.
  bool Settle(float maxSeconds = 20.0f) {
    const int frames = static_cast<int>(maxSeconds * 30.0f);
    for (int i = 0; i < frames; ++i) {
      const State s = board()->State();
      // A pause settles only when a panel (the milestone message) holds it.
      const bool waiting = s == State::Handle || s == State::GameOver || s == State::ContinueWait ||
                           (s == State::Pause && GameUIManager::Instance()->UIState());
      if (waiting && !AnyBrickMoving()) return true;
      game_.Frames(1);
    }
    return false;
  }

  bool AnyBrickMoving() {
    for (const auto& [c, bricks] : board()->BricksDic())
      for (const Brick* b : bricks)
        if (b->m_Tween) return true;
    return false;
  }

  Columns Board() { return NonEmpty(board()->ColumnNumbers()); }

 private:
  testing_support::HeadlessGame game_;
};

}  // namespace board_test
