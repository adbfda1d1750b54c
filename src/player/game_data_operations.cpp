// Coins, skins, game mode, descent speed, levels and the counting operations of the player data.
#include <string>

#include "core/brick_numbers.h"
#include "core/debug_manager.h"
#include "core/saturating_add.h"
#include "engine/core/math.h"
#include "engine/log/log.h"
#include "player/board_state.h"
#include "player/game_data_manager.h"
#include "player/game_data_store.h"
#include "skins/config_manager_by_new_game.h"

// Adds one coin to the wallet and one to the coins of the current game, in memory only.
// SaveDataForGameOver stores both later, after setting m_getMoney back to 0 if the game ended.
void GameDataManager::CollectMoney() {
  m_Money = SaturatingAdd(m_Money, 1);
  m_getMoney = SaturatingAdd(m_getMoney, 1);
}

void GameDataManager::DoubleMoney() {
  BoardState* board = BoardState::Find();
  if (!board) {
    engine::Log::Warning("GameDataManager.DoubleMoney no board");
    return;
  }
  // The old count is read before it is overwritten, because the wallet and the animation need the
  // coins being added, not the new total. With 30 coins on the board the wallet gains 30 and the
  // board then holds 60, so a second call would pay 60.
  int amount = board->CollectedMoney();
  m_Money = SaturatingAdd(m_Money, amount);
  board->SetCollectedMoney(SaturatingAdd(amount, amount));
  if (GameOverMoneyAnim* anim = GameOverMoneyAnim::Find()) anim->ShowGameOverMoneyAnim(true, amount);
}

bool GameDataManager::UnlockSkin(SkinType type, int price) {
  // A negative price would pass the balance test below and the subtraction would then add coins.
  if (price < 0) {
    engine::Log::Warning("GameDataManager.UnlockSkin negative price " + std::to_string(price));
    return false;
  }
  auto it = m_SkinListState.find(type);
  // An unconfigured or already owned skin is refused without charge. A price equal to the balance
  // is enough: 500 coins buy a skin of 500 and leave 0. The purchase lives in memory until
  // SaveWallet or SaveDataForGameOver stores it.
  if (it == m_SkinListState.end() || it->second || price > m_Money) return false;
  it->second = true;
  m_Money -= price;
  return true;
}

bool GameDataManager::UseSkin(SkinType type) {
  if (!SkinState(type)) return false;
  m_UseSkinType = type;
  // The skin list holds its own copy of the skin in use; Load sets the same pair, so both must
  // change together.
  if (ConfigeManagerByNewGame* skins = ConfigeManagerByNewGame::Instance()) skins->m_SkinInUse = type;
  return true;
}

bool GameDataManager::SkinState(SkinType type) const {
  auto it = m_SkinListState.find(type);
  return it != m_SkinListState.end() && it->second;
}

bool GameDataManager::MeetBuyCondition() const {
  const ConfigeManagerByNewGame* config = ConfigeManagerByNewGame::Instance();
  if (!config) return false;
  // SkinState is also false for a skin missing from the owned-state map, so membership is tested
  // separately; UnlockSkin would refuse such a skin.
  for (const SkinInfo& info : config->Config())
    if (m_SkinListState.contains(info.m_Type) && !SkinState(info.m_Type) && info.m_Price <= m_Money) return true;
  return false;
}

bool GameDataManager::SkinMeetBuyCondition(SkinType type) const {
  if (SkinState(type) || !m_SkinListState.contains(type)) return false;
  const ConfigeManagerByNewGame* config = ConfigeManagerByNewGame::Instance();
  const SkinInfo* info = config ? config->GetSkinInfo(type) : nullptr;
  return info && info->m_Price <= m_Money;
}

void GameDataManager::SetDownSpeed(int num) {
  // Only hard mode speeds up.
  if (m_GameMode != 1) return;
  float factor = 1.0f;
  // The largest threshold is tested first, since a number that reaches it reaches the lower ones
  // too.
  if (num >= kLastBigNumber) {
    factor = SpeedChangeScale2;
  } else if (num >= kSecondBigNumber) {
    factor = SpeedChangeScale1;
  } else if (num >= kFirstBigNumber) {
    factor = SpeedChangeScale;
  }
  // The target comes from the base speed, not the current one, so repeated calls do not compound.
  // With the hard base of 2.7 the steps are 3.24, 4.05 and 4.86.
  float target = factor * m_DownSpeedDef;
  // The speed never goes down.
  if (target <= m_DownSpeed || engine::Mathf::Approximately(target, m_DownSpeed)) return;
  // Going from 3.24 to 4.86 counts as a leap because 4.05 was skipped; going from 4.05 to 4.86
  // does not.
  float middle = SpeedChangeScale * m_DownSpeedDef;
  // The speed skips a step: base straight to 1.5, or 1.8 without the 1.5 step.
  bool leap = (factor == SpeedChangeScale1 && engine::Mathf::Approximately(m_DownSpeed, m_DownSpeedDef)) ||
              (factor == SpeedChangeScale2 &&
               (m_DownSpeed <= middle || engine::Mathf::Approximately(m_DownSpeed, middle)));
  if (BoardState* board = BoardState::Find()) board->SetLevelUpContent(leap);
  m_DownSpeed = target;
}

void GameDataManager::GameModeInit(int mode) {
  // Choosing the current mode again changes nothing, so a speed already raised by SetDownSpeed
  // survives.
  if (mode == m_GameMode) return;
  m_GameMode = mode;
  // The mode is written here because SaveValues passes over it.
  GameDataStore::Save(*this, &GameDataManager::m_GameMode);
  switch (mode) {
    case 0:
      m_DownSpeedDef = DefNormalDownSpeed;
      m_HitValue = DefNormalHitValue;
      m_DownSpeed = DefNormalDownSpeed;
      break;
    case 1:
      m_DownSpeedDef = DefHardDownSpeed;
      m_HitValue = DefHardHitValue;
      m_DownSpeed = DefHardDownSpeed;
      break;
    case 2:
      break;
    default:
      DebugManager::Instance()->LogError("GameModeInit 错误的游戏模式id");
      break;
  }
}

void GameDataManager::ComingNextLevel() {
  // Level 49 moves to 50; at 50 the call neither changes nor stores anything.
  if (m_GameLevel >= MaxLevel) return;
  m_GameLevel += 1;
  GameDataStore::Save(*this, &GameDataManager::m_GameLevel);
}

void GameDataManager::SelectLevel(int num) {
  if (num > MaxLevel) DebugManager::Instance()->LogError("GameDataManager.SelectLevel error param num " + std::to_string(num));
  m_GameLevel = num;
  GameDataStore::Save(*this, &GameDataManager::m_GameLevel);
}

int GameDataManager::CountVideo(int& counter) {
  counter = SaturatingAdd(counter, 1);
  // When both days are set and differ, the count restarts at 1 rather than 0, because the present
  // offer is the first of the new count. With days 3 and 4, a counter at 5 becomes 1; with either
  // day at 0 it becomes 6.
  if (m_GameDay != m_Day && m_GameDay != 0 && m_Day != 0) counter = 1;
  return counter;
}

int GameDataManager::ContineuVideo() { return CountVideo(m_ContinueVideo); }
int GameDataManager::BigEndVideo() { return CountVideo(m_BigEndVideo); }
int GameDataManager::ResumVideo() { return CountVideo(m_ResumVideo); }
int GameDataManager::PauseVideo() { return CountVideo(m_PauseVideo); }
int GameDataManager::OpenVideo() { return CountVideo(m_OpenVideo); }
int GameDataManager::MiddleVideo() { return CountVideo(m_MiddleVideo); }

// A day of 0 means not set and matches any day: 0 and 5 count as common, 3 and 4 do not.
// CountVideo restarts its counter on exactly the opposite condition.
bool GameDataManager::CommonDay() const { return m_GameDay == m_Day || m_GameDay == 0 || m_Day == 0; }

bool GameDataManager::MeetDayTwoCondition() {
  m_VideoTime = SaturatingAdd(m_VideoTime, 1);
  return false;
}
