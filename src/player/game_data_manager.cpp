// Start-up loading and the save of the player data.
#include "player/game_data_manager.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "core/brick_numbers.h"
#include "engine/core/strings.h"
#include "engine/log/log.h"
#include "engine/store/player_prefs.h"
#include "player/board_state.h"
#include "player/game_data_store.h"
#include "skins/config_manager_by_new_game.h"

namespace {

using engine::PlayerPrefs::DeleteKey;
using engine::PlayerPrefs::GetFloat;
using engine::PlayerPrefs::GetInt;
using engine::PlayerPrefs::GetString;
using engine::PlayerPrefs::SetString;

}  // namespace

void GameDataManager::Init() {
  MonoSingleton::Init();
  ConfigeManagerByNewGame* config = ConfigeManagerByNewGame::Instance();
  if (config) {
    // A skin keeps its first entry; a later Init leaves the known owned states alone.
    std::set<SkinType> listed;
    for (const SkinInfo& info : config->Config()) {
      if (!listed.insert(info.m_Type).second) {
        engine::Log::Warning("GameDataManager.Init skin listed twice: " + std::string(SkinTypeName(info.m_Type)));
        continue;
      }
      m_SkinListState.try_emplace(info.m_Type, info.m_Price == 0);
    }
  }
  Load();
}

void GameDataManager::Load() {
  // A second Load reads the store afresh; no board or tally of the first one stays behind.
  m_BricksInfo.clear();
  m_BrickNumDic.clear();

  GameDataStore::LoadValues(*this);
  m_MaxScore = std::max(m_MaxScore, GetInt(GameDataStore::kLegacyMaxScoreKey, 0));
  if (m_GALoginState == 0) m_GALoginState = 1;

  // Owned skins: ":1:4" or skin names; parts naming no configured skin are ignored.
  std::string unlocked = GetString(GameDataStore::kUnlockSkinKey, "");
  for (std::string_view part : engine::Split(unlocked, ':')) {
    if (engine::Trim(part).empty()) continue;
    std::optional<SkinType> type = ParseSkinType(part);
    if (!type) continue;
    auto it = m_SkinListState.find(*type);
    if (it != m_SkinListState.end()) it->second = true;
  }

  // The stored skin stays in use when it is still configured and owned; NOTEBOOK otherwise.
  const std::string storedName = GetString(GameDataStore::kUseSkinKey, "NOTEBOOK");
  std::optional<SkinType> stored = ParseSkinType(storedName);
  m_UseSkinType = stored && SkinState(*stored) ? *stored : SkinType::NOTEBOOK;
  if (!stored || *stored != m_UseSkinType)
    engine::Log::Warning("GameDataManager.Load: the stored skin (" + std::to_string(storedName.size()) +
                         " characters) is not an owned skin of this version; NOTEBOOK is used");
  if (ConfigeManagerByNewGame* skins = ConfigeManagerByNewGame::Instance()) skins->m_SkinInUse = m_UseSkinType;

  // The mode's base speed follows the loaded mode, so that a hard game keeps its speed
  // across launches (the ended save stores the base speed).
  m_DownSpeedDef = m_GameMode == 0 ? DefNormalDownSpeed : DefHardDownSpeed;
  m_DownSpeed = GetFloat(GameDataStore::KeyOf(&GameDataManager::m_DownSpeed), m_DownSpeedDef);
  m_CombineValue = m_CombineValueDef;
  m_HitValue = m_GameMode == 0 ? DefNormalHitValue : DefHardHitValue;

  if (m_BrickCount < 1) return;

  for (int column = 0; column < BoardState::kColumns; ++column) {
    std::string text = GetString(GameDataStore::ColumnKey(column), "");
    if (text.empty()) continue;
    for (std::string_view part : engine::Split(text, ':'))
      if (std::optional<int> number = engine::ParseInt(part)) m_BricksInfo[column].push_back(*number);
  }

  std::string tally = GetString(GameDataStore::kTallyKey, "");
  if (!tally.empty()) {
    // Parts go to 2, 4, 8, ... by position; a part that is no number is skipped.
    long long key = kMinBrickNumber;
    for (std::string_view part : engine::Split(tally, ':')) {
      if (key > (1LL << 30)) break;
      if (std::optional<int> count = engine::ParseInt(part)) m_BrickNumDic[static_cast<int>(key)] = *count;
      key *= 2;
    }
  } else {
    for (int key = kMinBrickNumber; key <= kMaxBrickNumber; key *= 2) m_BrickNumDic[key] = 0;
  }
}

void GameDataManager::SaveDataForGameOver(int score, int state, bool continueGame) {
  // The continue flag and the finished-games counters: a game that ended (state 1 or 2) cannot
  // be continued; it counts as finished unless it ended at a continue offer that was taken.
  m_BoolContineGame = continueGame ? 1 : 0;
  const bool ended = state == 1 || state == 2;
  if (ended) {
    m_BoolContineGame = 0;
    if (state == 1 || !continueGame) {
      if (m_GameMode == 0) {
        ++m_NormalMaxGameTimes;
      } else {
        ++m_HardMaxGameTimes;
      }
      ++m_GradeTimer;
    }
  }
  // The score of the stored game (none once it ended) and the best score.
  if (state == 0) {
    m_Score = score;
  } else {
    m_Score = 0;
    m_MaxScore = std::max(score, m_MaxScore);
  }

  m_BrickCount = 0;
  if (state == 0) {
    // The game goes on: the board is stored for the next launch.
    saveGamingMap();
    saveGamingMergeNum();
    const BoardState* board = BoardState::Find();
    m_DownValue = board ? board->CurrentDownValue() : 0.0f;
  } else {
    // The game ended: no board is read at the next launch, and its speed, milestones and
    // collected coins start afresh.
    m_DownSpeed = m_DownSpeedDef;
    m_isOpenAchieve = 0;
    m_getMoney = 0;
    ForgetStoredBoard();
  }

  GameDataStore::SaveValues(*this);
  SaveSkins();
}

void GameDataManager::SaveSkins() const {
  SetString(GameDataStore::kUseSkinKey, std::string(SkinTypeName(m_UseSkinType)));
  // Owned skins, a colon before each number.
  std::string unlocked;
  for (const auto& [type, owned] : m_SkinListState)
    if (owned) unlocked += ":" + std::to_string(static_cast<int>(type));
  SetString(GameDataStore::kUnlockSkinKey, unlocked);
}

void GameDataManager::SaveWallet() const {
  for (GameDataStore::Field field : {GameDataStore::Field(&GameDataManager::m_Money), GameDataStore::Field(&GameDataManager::m_Audio),
                                     GameDataStore::Field(&GameDataManager::m_PhoneShake), GameDataStore::Field(&GameDataManager::m_AD),
                                     GameDataStore::Field(&GameDataManager::m_Grade)})
    GameDataStore::Save(*this, field);
  SaveSkins();
}

void GameDataManager::SaveDataForAppPause(int score, bool continuegame) { SaveDataForGameOver(score, 0, continuegame); }

void GameDataManager::saveGamingMap() {
  const BoardState* board = BoardState::Find();
  if (!board) engine::Log::Warning("GameDataManager.saveGamingMap no board to save");
  std::map<int, std::vector<int>> columns = board ? board->ColumnNumbers() : std::map<int, std::vector<int>>{};
  m_BricksInfo.clear();
  for (int column = 0; column < BoardState::kColumns; ++column) {
    auto it = columns.find(column);
    if (it == columns.end()) {
      DeleteKey(GameDataStore::ColumnKey(column));
      continue;
    }
    SetString(GameDataStore::ColumnKey(column), engine::JoinInts(it->second, ':'));
    m_BrickCount += static_cast<int>(it->second.size());
    if (!it->second.empty()) m_BricksInfo[column] = it->second;
  }
}

void GameDataManager::saveGamingMergeNum() {
  const BoardState* board = BoardState::Find();
  std::map<int, int> tally = board ? board->NumberTally() : std::map<int, int>{};
  std::vector<int> counts;
  m_BrickNumDic.clear();
  for (int key = kMinBrickNumber; key <= kMaxBrickNumber; key *= 2) {
    auto it = tally.find(key);
    int count = it == tally.end() ? 0 : it->second;
    counts.push_back(count);
    m_BrickNumDic[key] = count;
  }
  SetString(GameDataStore::kTallyKey, engine::JoinInts(counts, ':'));
}

void GameDataManager::ForgetStoredBoard() {
  m_BricksInfo.clear();
  m_BrickNumDic.clear();
  m_DownValue = 0.0f;
}

void GameDataManager::Clear() { engine::PlayerPrefs::DeleteAll(); }

void GameDataManager::CompleteCourse() {
  m_Course = true;
  GameDataStore::Save(*this, &GameDataManager::m_Course);
}

void GameDataManager::GAOpen() {
  m_ProcessOpen = 1;
  GameDataStore::Save(*this, &GameDataManager::m_ProcessOpen);
}

void GameDataManager::GAFirstShoot() {
  m_ProcessFirstShoot = 1;
  GameDataStore::Save(*this, &GameDataManager::m_ProcessFirstShoot);
}

void GameDataManager::GAFirstTouch() {
  m_isFirstTouch = 1;
  GameDataStore::Save(*this, &GameDataManager::m_isFirstTouch);
}
