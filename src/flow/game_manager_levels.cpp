// Level mode: the stored level's mission card, its board, its end, the next level.
#include <string>

#include "engine/log/log.h"
#include "feedback/money_anim_manager.h"
#include "flow/game_manager.h"
#include "i18n/localization.h"
#include "player/game_data_manager.h"
#include "reward/red_envelope_manager.h"
#include "shooter/game_level_manger.h"
#include "shooter/game_play_manager.h"
#include "ui/game_ui_manager.h"
#include "ui/level_panel.h"

namespace {

// Prepares the stored level and builds its board; false (logged) when the table has no such level.
bool PrepareLevel() {
  GameDataManager* data = GameDataManager::Instance();
  GameLevelManger* levels = GameLevelManger::Instance();
  levels->RefreshLevelData(data->GameLevel());
  if (levels->m_CurLevel != data->GameLevel()) {
    engine::Log::Warning("GameManager: level " + std::to_string(data->GameLevel()) + " cannot be played");
    return false;
  }
  GamePlayManager* board = GamePlayManager::Instance();
  board->Show();
  board->RefreshLevelInfo();
  return true;
}

void ShowMission() {
  const GameLevelManger* levels = GameLevelManger::Instance();
  if (LevelPanel* card = GameUIManager::Instance()->m_Level)
    card->ShowMission(levels->m_CurLevel, levels->MissionProgress(), levels->CurReward());
}

// The card closes, then the level's board waits for its first shot.
void CloseCardAndPlay() {
  GameUIManager* ui = GameUIManager::Instance();
  auto play = [] {
    GamePlayManager::Instance()->GameStartForWait();
    if (tovar::RedEnvelopeManager* red = tovar::RedEnvelopeManager::Instance) red->Show();
  };
  if (ui->m_Level && ui->m_Level->UIState()) {
    ui->m_Level->Close(play, 0.0f);
  } else {
    play();
  }
}

}  // namespace

void GameManager::StartLevel() {
  GameDataManager* data = GameDataManager::Instance();
  const int previousMode = data->GameMode();
  data->GameModeInit(GameDataManager::kLevelMode);
  if (!PrepareLevel()) {
    data->GameModeInit(previousMode);
    return;
  }
  GamePlayManager::Instance()->ChangeState(GamePlayManager::GameState::None);
  GameUIManager::Instance()->CloseCurrentPanel(nullptr, 0.0f);
  // The board shows behind the mission card: the red-envelope buttons take their place in play.
  ResetRedPos();
  ShowMission();
}

void GameManager::BeginLevel() { CloseCardAndPlay(); }

void GameManager::LevelCompleted() {
  GameDataManager* data = GameDataManager::Instance();
  const GameLevelManger* levels = GameLevelManger::Instance();
  const int level = levels->m_CurLevel;
  const int reward = levels->CurReward();
  data->AddMoney(reward);
  data->ComingNextLevel();
  data->SaveWallet();
  if (MoneyAnimManager* coins = MoneyAnimManager::Instance()) coins->ShowAddMoney(reward);
  if (LevelPanel* card = GameUIManager::Instance()->m_Level) card->ShowCompleted(level, reward);
}

void GameManager::LevelFailed(const std::string& reason) {
  if (LevelPanel* card = GameUIManager::Instance()->m_Level)
    card->ShowFailed(GameLevelManger::Instance()->m_CurLevel, Localization::Instance()->GetLable(reason));
}

void GameManager::NextLevel() {
  if (!PrepareLevel()) {
    LevelHome();
    return;
  }
  ShowMission();
}

void GameManager::RetryLevel() {
  GameUIManager* ui = GameUIManager::Instance();
  if (!PrepareLevel()) {
    LevelHome();
    return;
  }
  // From the pause panel the pause closes; from the failure card the card closes.
  ui->CloseCurrentPanel(nullptr, 0.0f);
  CloseCardAndPlay();
}

void GameManager::LevelHome() {
  GameUIManager* ui = GameUIManager::Instance();
  if (ui->m_Level && ui->m_Level->UIState()) ui->m_Level->Close(nullptr, 0.0f);
  ui->CloseCurrentPanel(nullptr, 0.0f);
  // Home shows the stored game of the normal mode behind it again.
  GameDataManager::Instance()->GameModeInit(0);
  GamePlayManager* board = GamePlayManager::Instance();
  board->RefreshInitInfo();
  board->GameHome();
  ui->OpenHomePanel(nullptr, 0.0f);
}
