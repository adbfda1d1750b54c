/*
 * Brings up the managers, starts a game and then watches the board's state for the two moments
 * that need a click: after a game over, and when a continue is offered without a panel. The board
 * manager owns the state; the only thing kept here is whether a press has begun under the message.
 * Pause and quit share one save.
 */
#include "scenes/shooter_starter.h"

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/ui/text.h"
#include "player/game_data_manager.h"
#include "shooter/game_level_manger.h"
#include "shooter/game_play_manager.h"
#include "skins/config_manager_by_new_game.h"
#include "ui/game_ui_manager.h"

namespace scenes {

using State = GamePlayManager::GameState;

void ShooterStarter::Awake() {
  engine::Input::SetMultiTouchEnabled(false);
  engine::Application::SetTargetFrameRate(30);
  ConfigeManagerByNewGame::Instance()->Init();
  GameDataManager* data = GameDataManager::Instance();
  data->Init();
  GameLevelManger::Instance()->Init();
  GamePlayManager::Instance()->Init();
  GameUIManager::Instance()->Init();
  if (data->m_ProcessOpen == 0) data->GAOpen();
}

// The first game starts like every later one: the saved board, if any, is reloaded.
void ShooterStarter::Start() { NewGame(); }

void ShooterStarter::NewGame() {
  GamePlayManager* board = GamePlayManager::Instance();
  board->Show();
  board->RefreshInitInfo();
  board->GameStartForWait();
}

void ShooterStarter::Update() {
  GamePlayManager* board = GamePlayManager::Instance();
  const State state = board->State();
  const bool over = state == State::GameOver;
  // Without a continue panel the offer is taken with a click.
  const bool offer = state == State::ContinueWait && !GameUIManager::Instance()->m_Continue;
  if (!over && !offer) {
    ShowMessage(nullptr);
    pressed_ = false;
    return;
  }
  ShowMessage(over ? "Game over\nclick to play again" : "Board full\nclick to continue");
  // A click counts only if both its press and its release come while the message is up, so letting
  // go of the button after the last shot does not start a new game.
  if (engine::Input::GetMouseButtonDown(0)) pressed_ = true;
  if (!pressed_ || !engine::Input::GetMouseButtonUp(0)) return;
  pressed_ = false;
  ShowMessage(nullptr);
  if (over) {
    NewGame();
  } else {
    board->ContinueGame();
  }
}

void ShooterStarter::OnApplicationPause(bool /*paused*/) { SaveRunningGame("-----------------OnApplicationPause"); }

void ShooterStarter::OnApplicationQuit() { SaveRunningGame("-----------------OnApplicationQuit"); }

void ShooterStarter::SaveRunningGame(const char* logLine) {
  engine::Log::Info(logLine);
  GamePlayManager* board = GamePlayManager::Instance();
  const State state = board->State();
  // With no game, a finished one or one waiting for a continue, nothing is saved, although the log
  // line has been written by then.
  if (state == State::GameOver || state == State::ContinueWait || state == State::None) return;
  GameDataManager::Instance()->SaveDataForGameOver(board->Score(), 0, board->BoolContinueGame());
}

void ShooterStarter::ShowMessage(const char* text) {
  if (!m_Message) return;
  engine::GameObject* obj = m_MessagePanel ? m_MessagePanel : m_Message->gameObject();
  if (!text) {
    if (obj->activeSelf()) obj->SetActive(false);
    return;
  }
  // The text is set before the object is switched on, so the object does not appear with the
  // previous line.
  m_Message->SetText(text);
  if (!obj->activeSelf()) obj->SetActive(true);
}

}  // namespace scenes
