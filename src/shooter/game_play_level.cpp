// Level mode on the board: a level's starting board, draw weights, speed and clock; the mission
// test; the HUD's coins, mission and clock.
#include <cmath>
#include <string>

#include "core/brick_numbers.h"
#include "engine/core/runtime.h"
#include "engine/ui/text.h"
#include "feedback/money_manager.h"
#include "flow/game_manager.h"
#include "i18n/localization.h"
#include "player/game_data_manager.h"
#include "shooter/brick.h"
#include "shooter/bricks_factory_manager.h"
#include "shooter/game_level_manger.h"
#include "shooter/game_play_manager.h"
#include "shooter/next.h"

namespace {

// Each speed level above the first makes the board sink this much faster.
constexpr float kSpeedPerLevel = 0.12f;

bool InLevelMode() { return GameDataManager::Instance()->GameMode() == GameDataManager::kLevelMode; }

}  // namespace

void GamePlayManager::RefreshLevelInfo() {
  KillTimers();
  DestroyAllBricks();
  GameDataManager* data = GameDataManager::Instance();
  const GameLevelManger* level = GameLevelManger::Instance();
  m_Score = 0;
  m_DownValue = 0.0f;
  m_ContinueGame = 0;  // a level has no continue
  m_isOpenLevelUpTip = false;
  getMoney_ = 0;
  m_Hit = false;
  m_Press = false;
  checkOnece = true;
  m_MaxScore = data->MaxScore();
  data->m_DownSpeed = GameDataManager::DefNormalDownSpeed *
                      (1.0f + kSpeedPerLevel * static_cast<float>(std::max(0, level->m_CurSpeedLevel - 1)));
  data->m_HitValue = GameDataManager::DefNormalHitValue;
  m_HitValue = data->HitValue();
  m_CombineValue = data->CombineValue();
  m_LevelTimeLeft = std::max(0.0f, level->m_CurOverTime);

  // The level's picture; an empty cell (0) leaves the rest of its column empty.
  for (int column = 0; column < kColumns; ++column) m_BricksDic[column];
  BricksFactoryManager* factory = BricksFactoryManager::Instance();
  for (const auto& [column, numbers] : level->CurBricksDic()) {
    if (column < 0 || column >= kColumns) continue;
    std::vector<Brick*>& bricks = m_BricksDic[column];
    for (int number : numbers) {
      if (number <= 0) break;
      const int row = static_cast<int>(bricks.size());
      Brick* brick = factory->CreateBrick(column, row, number, m_MaxValue);
      if (!brick) continue;
      brick->transform().localPosition = {SlotX(column), SlotY(row), 0.0f};
      bricks.push_back(brick);
    }
  }
  // Merge missions count from the level's start.
  m_BrickNumDic.clear();
  for (int number = kMinBrickNumber; number <= kMaxBrickNumber; number *= 2) m_BrickNumDic[number] = 0;

  FinishReload();
}

bool GamePlayManager::checkGameWin() {
  if (!InLevelMode() || !GameLevelManger::Instance()->CheckGameWin()) return false;
  ChangeState(GameState::Pause);
  m_Press = false;
  GameManager::Instance()->LevelCompleted();
  return true;
}

void GamePlayManager::LevelTick() {
  if (!InLevelMode() || m_LevelTimeLeft <= 0.0f) return;
  m_LevelTimeLeft -= engine::Time::deltaTime();
  if (m_LevelTimeLeft > 0.0f) return;
  m_LevelTimeLeft = 0.0f;
  RefreshHud();
  ChangeState(GameState::Pause);
  m_Press = false;
  GameManager::Instance()->LevelFailed("TIMEUP");
}

void GamePlayManager::RefreshHud() {
  const int coins = GameDataManager::Instance()->Money();
  if (m_Scene.m_CoinText && coins != hudCoins_) {
    hudCoins_ = coins;
    m_Scene.m_CoinText->SetText(std::to_string(coins));
  }
  const bool level = InLevelMode();
  if (m_Scene.m_LevelBar && m_Scene.m_LevelBar->activeSelf() != level) m_Scene.m_LevelBar->SetActive(level);
  if (!level) return;
  if (m_Scene.m_MissionText) {
    // The text is made again only when a count changes (or the level, or the language).
    GameLevelManger* levels = GameLevelManger::Instance();
    GameLevelManger::MissionState progress = levels->Progress();
    const int language = static_cast<int>(Localization::Instance()->CurrentLanguage());
    if (progress != hudProgress_ || language != hudLanguage_) {
      m_Scene.m_MissionText->SetText(levels->MissionText(progress));
      hudProgress_ = std::move(progress);
      hudLanguage_ = language;
    }
  }
  const int seconds = static_cast<int>(std::ceil(m_LevelTimeLeft));
  if (m_Scene.m_ClockText && seconds != hudSeconds_) {
    hudSeconds_ = seconds;
    m_Scene.m_ClockText->SetText(std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") +
                                 std::to_string(seconds % 60));
  }
}
