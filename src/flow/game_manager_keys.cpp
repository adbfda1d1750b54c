// The desktop's keys: Escape goes back, P pauses and resumes, Enter starts the shooter from the
// home screen and a level from its card, F shows the frame rate; the board itself reads the
// aiming keys. Under the loading cover (the shooter scene started before a configuration) only
// Escape acts.
#include "config/config_manager.h"
#include "config/game_config.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "feedback/feedback_widgets.h"
#include "flow/game_manager.h"
#include "player/game_data_manager.h"
#include "shooter/game_play_manager.h"
#include "ui/game_ui_manager.h"
#include "ui/keyboard_navigator.h"
#include "ui/level_panel.h"
#include "ui/store_panel.h"

namespace {

using State = GamePlayManager::GameState;
using engine::Input;
using engine::Key;

bool Shown(const GameShow* panel) { return panel && panel->UIState(); }

}  // namespace

void GameManager::HandleKeys() {
  // The loading cover stays up until a first configuration is chosen; under it only Escape
  // acts, quitting as it does on the loader.
  if (!TovarGames::Config::ConfigManager<NewLogic::Config::GameConfig>::Instance()->config) {
    if (Input::GetKeyDown(Key::Escape)) engine::Application::Quit();
    return;
  }
  GameUIManager* ui = GameUIManager::Instance();
  GamePlayManager* board = GamePlayManager::Instance();
  const State state = board->State();
  if (Input::GetKeyDown(Key::Escape)) {
    // The topmost screen goes back first.
    if (Shown(ui->m_Store)) {
      CloseGameStore();
    } else if (Shown(ui->m_gameOverWatch)) {
      ui->CloseGameOverWatch(nullptr, 0.0f);
    } else if (Shown(ui->m_Grade)) {
      ui->m_Grade->GradeLater();
    } else if (Shown(ui->m_Level)) {
      LevelHome();
    } else if (Shown(ui->m_Pause)) {
      PauseContinue();
    } else if (Shown(ui->m_Continue)) {
      ContinueToGameOver();
    } else if (Shown(ui->m_GameOver)) {
      GameHome();
    } else if (Shown(ui->m_Achievement)) {
      AchievementContinue();
    } else if (Shown(ui->m_Pop)) {
      PopContinueGame();
    } else if (Shown(ui->m_Home)) {
      engine::Application::Quit();
    } else if (state == State::CourseHandle) {
      PuaseHome();
    } else if (InPlay()) {
      GamePause();
    }
    return;
  }
  if (Input::GetKeyDown(Key::P)) {
    if (Shown(ui->m_Pause)) {
      PauseContinue();
    } else if (InPlay() && !ui->UIState()) {
      GamePause();
    }
    return;
  }
  // F shows and hides the frame rate.
  if (Input::GetKeyDown(Key::F))
    if (FpsDisplay* fps = engine::FindObjectOfType<FpsDisplay>(true)) fps->gameObject()->SetActive(!fps->gameObject()->activeSelf());
  // Enter on the home screen plays the shooter and on a level's card presses its first button
  // (play, next level, retry), unless Tab chose another button.
  const KeyboardNavigator* navigator = KeyboardNavigator::Current();
  const bool focus = navigator && navigator->HasFocus();
  if (focus || !Input::GetKeyDown(Key::Return)) return;
  if (Shown(ui->m_Level) && !ui->m_Level->Tweener()) {
    ui->m_Level->Primary();
  } else if (Shown(ui->m_Home) && !ui->m_Home->Tweener() && !Shown(ui->m_Store)) {
    ChooseGame(1);
  }
}
