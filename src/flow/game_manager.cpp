#include "flow/game_manager.h"

#include <functional>
#include <string>

#include "config/config_manager.h"
#include "config/game_config.h"
#include "core/scene_paths.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/resources/resources.h"
#include "engine/ui/text.h"
#include "player/game_data_manager.h"
#include "shooter/brick.h"
#include "shooter/game_play_manager.h"
#include "tracking/data_tracking_manager.h"
#include "ui/game_ui_manager.h"

namespace {

using State = GamePlayManager::GameState;

// The continue and game-over panels open once the frame showing the full board is drawn.
engine::Routine AfterFrameDrawn(std::function<void()> then) {
  co_await engine::EndOfFrame();
  then();
}

// The game-over panel; the board is hidden behind it once it is up.
void OpenGameOverPanelOverBoard() {
  GameUIManager::Instance()->OpenGameOverPanel(
      [] {
        if (GameUIManager::Instance()->UIState()) GamePlayManager::Instance()->Hide();
      },
      0.0f);
}

}  // namespace

const std::shared_ptr<engine::GameObject>& GameManager::GetBrickTemplate() {
  if (!BrickTemplate) BrickTemplate = engine::Resources::LoadTemplate("Brick");
  if (!BrickTemplate) BrickTemplate = BuildBrickTemplate();
  return BrickTemplate;
}

void GameManager::ChooseGame(int num) {
  auto config = TovarGames::Config::ConfigManager<NewLogic::Config::GameConfig>::Instance()->GetConfig();
  if (num == 1 && config->showGameEntry(1)) {
    GameDataManager::Instance()->GameModeInit(0);
    GamePlayManager* board = GamePlayManager::Instance();
    board->Show();
    board->RefreshInitInfo();
    GameUIManager::Instance()->CloseCurrentPanel([] { GamePlayManager::Instance()->GameStartForWait(); }, 0.0f);
    if (ContinueCountText) ContinueCountText->SetText(std::to_string(config->continueCount - 1));
  } else if (num == 0 && config->showGameEntry(0)) {
    engine::SceneManager::LoadScene(kClassicScenePath);
  }
  TovarGames::Tracking::DataTrackingManager::Instance()->trackEvent("ChooseGame", TovarGames::Tracking::TrackParameters{{"game", std::to_string(num)}});
}

void GameManager::StopCourse() { GameUIManager::Instance()->StopCourse(); }

void GameManager::CompleteCourse() {
  GameDataManager* data = GameDataManager::Instance();
  if (data->m_ProcessFirstShoot == 0) data->GAFirstShoot();
  data->CompleteCourse();
  GameUIManager::Instance()->HideCourse();
}

void GameManager::OpenContinuePanel() {
  GamePlayManager::Instance()->ChangeState(State::ContinueWait);
  StartCoroutine(AfterFrameDrawn([] { GameUIManager::Instance()->OpenContinuePanel(nullptr, 0.0f); }));
}

void GameManager::GameOver() {
  GamePlayManager* board = GamePlayManager::Instance();
  GameDataManager::Instance()->SaveDataForGameOver(board->Score(), 2, board->BoolContinueGame());
  board->ChangeState(State::GameOver);
  StartCoroutine(AfterFrameDrawn(OpenGameOverPanelOverBoard));
}

void GameManager::ContinueGame() {
  GameUIManager* ui = GameUIManager::Instance();
  ui->TimerState(false);
  ui->CloseCurrentPanel([] { GamePlayManager::Instance()->ContinueGame(); }, 0.0f);
}

void GameManager::ContinueToGameOver() {
  GameUIManager* ui = GameUIManager::Instance();
  ui->TimerState(false);
  GameDataManager::Instance()->SaveDataForGameOver(GamePlayManager::Instance()->Score(), 2, false);
  ui->CloseCurrentPanel(
      [] {
        GamePlayManager::Instance()->ChangeState(State::GameOver);
        OpenGameOverPanelOverBoard();
      },
      0.0f);
}

void GameManager::AchievementContinue() {
  GamePlayManager::Instance()->GameStartForWait();
  GameUIManager::Instance()->CloseCurrentPanel(nullptr, 0.0f);
}
