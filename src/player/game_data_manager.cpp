// Start-up loading and the save of the player data.
#include "player/game_data_manager.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "core/pref_text.h"
#include "engine/log/log.h"
#include "engine/store/player_prefs.h"
#include "player/board_state.h"
#include "skins/config_manager_by_new_game.h"

namespace {

using engine::PlayerPrefs::DeleteKey;
using engine::PlayerPrefs::GetFloat;
using engine::PlayerPrefs::GetInt;
using engine::PlayerPrefs::GetString;
using engine::PlayerPrefs::SetFloat;
using engine::PlayerPrefs::SetInt;
using engine::PlayerPrefs::SetString;

constexpr int kTallyFirst = 2;
constexpr int kTallyLast = 8192;

std::string ColumnKey(int column) { return std::to_string(column); }

int BoolValue(bool value) { return value ? 1 : 0; }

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

  // Owned skins: ":1:4" or skin names; parts naming no configured skin are ignored.
  std::string unlocked = GetString("UNLOCKSKIN", "");
  for (std::string_view part : SplitText(unlocked, ':')) {
    if (TrimText(part).empty()) continue;
    std::optional<SkinType> type = ParseSkinType(part);
    if (!type) continue;
    auto it = m_SkinListState.find(*type);
    if (it != m_SkinListState.end()) it->second = true;
  }

  // The stored skin stays in use when it is still configured and owned; NOTEBOOK otherwise.
  std::optional<SkinType> stored = ParseSkinType(GetString("USESKIN", "NOTEBOOK"));
  m_UseSkinType = stored && SkinState(*stored) ? *stored : SkinType::NOTEBOOK;

  m_GameMode = GetInt("GAMEMODE", 0);
  m_GameLevel = GetInt("GAMELEVEL", 1);
  m_isOpenAchieve = GetInt("C_ISOPENACHIEVE", 0);

  m_MaxScore = std::max(GetInt("MAXSCORE", 0), GetInt("MaxScore", 0));

  m_Score = GetInt("SCORE", 0);
  m_Course = GetInt("COURSE", 0) == 1;
  m_Day = GetInt("DAY", 0);
  m_NormalMaxGameTimes = GetInt("NORMALMAXGAMETIMES", 0);
  m_HardMaxGameTimes = GetInt("HARDMAXGAMETIMES", 0);
  m_HardStartTimes = GetInt("HARDSTARTTIMES", 0);
  m_process2048 = GetInt("C_PROCESS_2048", 0);
  m_process4096 = GetInt("C_PROCESS_4096", 0);
  m_process8192 = GetInt("C_PROCESS_8192", 0);
  m_process_cover = GetInt("PROCESS_COVER", 0) == 1;
  m_VideoTime = GetInt("DAYTWOSEND", 0);
  m_GALoginState = GetInt("GALOGINSTATE", 0);
  m_GameDay = GetInt("GAMEDAY", 0);
  m_BoolContineGame = GetInt("BOOLCONTINUEGAME", 0);
  m_ContinueVideo = GetInt("ONTINUEVIDEO", 0);
  m_BigEndVideo = GetInt("BIGENDVIDEO", 0);
  m_ResumVideo = GetInt("RESUMEVIDEO", 0);
  m_PauseVideo = GetInt("PAUSEVIDEO", 0);
  m_OpenVideo = GetInt("OPENVIDEO", 0);
  m_ProcessOpen = GetInt("PROCESSOPEN", 0);
  m_ProcessFirstShoot = GetInt("C_PROCESSFIRSTSHOOT", 0);
  m_isFirstTouch = GetInt("FIRSTTOUCH", 0);

  if (m_GALoginState == 0) m_GALoginState = 1;

  m_Money = GetInt("MONEY", 0);
  m_getMoney = GetInt("GETMONEY", 0);
  m_Audio = GetInt("AUDIO", 1) == 1;
  m_PhoneShake = GetInt("PHONESHAKE", 1) == 1;
  m_Grade = GetInt("GRADE", 0) == 1;
  m_GradeTimer = GetInt("GRADETIMERNEW", 0);
  m_AD = GetInt("AD", 1) == 1;

  // The mode's base speed follows the loaded mode, so that a hard game keeps its speed
  // across launches (the ended save stores the base speed).
  m_DownSpeedDef = m_GameMode == 0 ? DefNormalDownSpeed : DefHardDownSpeed;
  m_DownSpeed = GetFloat("DOWNSPEED", m_DownSpeedDef);
  m_CombineValue = m_CombineValueDef;
  m_HitValue = m_GameMode == 0 ? DefNormalHitValue : DefHardHitValue;
  m_DownValue = GetFloat("DOWNVALUE", 0.0f);

  m_BrickCount = GetInt("BRICKCOUNT", 0);
  if (m_BrickCount < 1) return;

  for (int column = 0; column < BoardState::kColumns; ++column) {
    std::string text = GetString(ColumnKey(column), "");
    if (text.empty()) continue;
    for (std::string_view part : SplitText(text, ':'))
      if (std::optional<int> number = ParseInt(part)) m_BricksInfo[column].push_back(*number);
  }

  std::string tally = GetString("BRICKNUMDIC", "");
  if (!tally.empty()) {
    // Parts go to 2, 4, 8, ... by position; a part that is no number is skipped.
    long long key = kTallyFirst;
    for (std::string_view part : SplitText(tally, ':')) {
      if (key > (1LL << 30)) break;
      if (std::optional<int> count = ParseInt(part)) m_BrickNumDic[static_cast<int>(key)] = *count;
      key *= 2;
    }
  } else {
    for (int key = kTallyFirst; key <= kTallyLast; key *= 2) m_BrickNumDic[key] = 0;
  }
}

void GameDataManager::SaveDataForGameOver(int score, int state, bool continueGame) {
  // 1. Continue flag and the finished-games counters.
  m_BoolContineGame = continueGame ? 1 : 0;
  int continueValue = m_BoolContineGame;
  if (state == 1 || state == 2) {
    continueValue = 0;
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
  // 2.
  SetInt("BOOLCONTINUEGAME", continueValue);
  // 3. Score of the stored game and the best score.
  if (state == 0) {
    m_Score = score;
  } else {
    m_Score = 0;
    m_MaxScore = std::max(score, m_MaxScore);
  }
  SetInt("SCORE", state == 0 ? score : 0);
  // 4.
  SetInt("MAXSCORE", m_MaxScore);
  SetInt("ONTINUEVIDEO", m_ContinueVideo);
  SetInt("BIGENDVIDEO", m_BigEndVideo);
  SetInt("RESUMEVIDEO", m_ResumVideo);
  SetInt("PAUSEVIDEO", m_PauseVideo);
  SetInt("OPENVIDEO", m_OpenVideo);
  SetInt("GALOGINSTATE", m_GALoginState);
  SetInt("NORMALMAXGAMETIMES", m_NormalMaxGameTimes);
  SetInt("HARDMAXGAMETIMES", m_HardMaxGameTimes);
  SetInt("HARDSTARTTIMES", m_HardStartTimes);
  SetInt("DAY", m_Day);
  SetInt("MONEY", m_Money);
  SetInt("GRADE", BoolValue(m_Grade));
  SetInt("GRADETIMERNEW", m_GradeTimer);
  SetInt("AD", BoolValue(m_AD));
  SetInt("AUDIO", BoolValue(m_Audio));
  SetInt("PHONESHAKE", BoolValue(m_PhoneShake));
  SetString("USESKIN", std::string(SkinTypeName(m_UseSkinType)));
  SetInt("PROCESSOPEN", m_ProcessOpen);
  SetInt("C_PROCESSFIRSTSHOOT", m_ProcessFirstShoot);
  SetInt("C_PROCESS_2048", m_process2048);
  SetInt("C_PROCESS_4096", m_process4096);
  SetInt("C_PROCESS_8192", m_process8192);
  SetInt("PROCESS_COVER", BoolValue(m_process_cover));
  SetInt("GAMEDAY", m_GameDay);
  SetInt("DAYTWOSEND", m_VideoTime);
  // 5. Owned skins, a colon before each number.
  std::string unlocked;
  for (const auto& [type, owned] : m_SkinListState)
    if (owned) unlocked += ":" + std::to_string(static_cast<int>(type));
  SetString("UNLOCKSKIN", unlocked);
  // 6.
  m_BrickCount = 0;
  if (state == 0) {
    // 7. The game goes on: the board is stored for the next launch.
    saveGamingMap();
    saveGamingMergeNum();
    const BoardState* board = BoardState::Find();
    m_DownValue = board ? board->CurrentDownValue() : 0.0f;
    SetInt("BRICKCOUNT", m_BrickCount);
    SetFloat("DOWNVALUE", m_DownValue);
    SetFloat("DOWNSPEED", m_DownSpeed);
    SetInt("C_ISOPENACHIEVE", m_isOpenAchieve);
    SetInt("GETMONEY", m_getMoney);
  } else {
    // 8. The game ended: no board is read at the next launch.
    SetInt("BRICKCOUNT", 0);
    SetFloat("DOWNVALUE", 0.0f);
    m_DownSpeed = m_DownSpeedDef;
    SetFloat("DOWNSPEED", m_DownSpeed);
    m_isOpenAchieve = 0;
    SetInt("C_ISOPENACHIEVE", 0);
    m_getMoney = 0;
    SetInt("GETMONEY", 0);
    ForgetStoredBoard();
  }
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
      DeleteKey(ColumnKey(column));
      continue;
    }
    SetString(ColumnKey(column), JoinInts(it->second, ':'));
    m_BrickCount += static_cast<int>(it->second.size());
    if (!it->second.empty()) m_BricksInfo[column] = it->second;
  }
}

void GameDataManager::saveGamingMergeNum() {
  const BoardState* board = BoardState::Find();
  std::map<int, int> tally = board ? board->NumberTally() : std::map<int, int>{};
  std::vector<int> counts;
  m_BrickNumDic.clear();
  for (int key = kTallyFirst; key <= kTallyLast; key *= 2) {
    auto it = tally.find(key);
    int count = it == tally.end() ? 0 : it->second;
    counts.push_back(count);
    m_BrickNumDic[key] = count;
  }
  SetString("BRICKNUMDIC", JoinInts(counts, ':'));
}

void GameDataManager::ForgetStoredBoard() {
  m_BricksInfo.clear();
  m_BrickNumDic.clear();
  m_DownValue = 0.0f;
}

void GameDataManager::Clear() { engine::PlayerPrefs::DeleteAll(); }

void GameDataManager::CompleteCourse() {
  m_Course = true;
  SetInt("COURSE", 1);
}

void GameDataManager::GAOpen() {
  m_ProcessOpen = 1;
  SetInt("PROCESSOPEN", 1);
}

void GameDataManager::GAFirstShoot() {
  m_ProcessFirstShoot = 1;
  SetInt("C_PROCESSFIRSTSHOOT", 1);
}

void GameDataManager::GAFirstTouch() {
  m_isFirstTouch = 1;
  SetInt("FIRSTTOUCH", 1);
}
