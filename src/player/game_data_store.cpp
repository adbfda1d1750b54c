/*
 * Ties the plain data members of GameDataManager to their PlayerPrefs keys through one table. Bulk
 * loading and saving walk that table, and the marks on each entry decide whether it takes part.
 * Saving a single value or asking for its key looks the entry up by member pointer, so callers
 * need no key text. Skins, board columns and the tally are not in the table; GameDataManager reads
 * and writes those itself.
 */
#include "player/game_data_store.h"

#include <type_traits>

#include "engine/log/log.h"
#include "engine/store/player_prefs.h"
#include "player/game_data_manager.h"

namespace {

using GDM = GameDataManager;
using Written = GameDataStore::Written;
using Read = GameDataStore::Read;

// A member marked ByItsOperation is stored only through Save, as GameModeInit does for the mode.
// Code that changes such a member without calling Save loses the change at the next launch.
constexpr Written kEverySave = Written::EverySave;
constexpr Written kByItsOperation = Written::ByItsOperation;

// The member's type picks the PlayerPrefs call, so one table can hold bool, int and float members.
// The visitor is compiled once for each pointer type in the variant.
void ReadValue(GameDataManager& data, const GameDataStore::Value& value) {
  std::visit(
      [&](auto field) {
        using T = std::remove_reference_t<decltype(data.*field)>;
        if constexpr (std::is_same_v<T, bool>) {
          // Only a stored 1 reads as true. An absent AUDIO key takes its table value 1 and so
          // starts as on.
          data.*field = engine::PlayerPrefs::GetInt(value.key, static_cast<int>(value.absent)) == 1;
        } else if constexpr (std::is_same_v<T, int>) {
          data.*field = engine::PlayerPrefs::GetInt(value.key, static_cast<int>(value.absent));
        } else {
          data.*field = engine::PlayerPrefs::GetFloat(value.key, value.absent);
        }
      },
      value.field);
}

void WriteValue(const GameDataManager& data, const GameDataStore::Value& value) {
  std::visit(
      [&](auto field) {
        using T = std::remove_cvref_t<decltype(data.*field)>;
        // The data is const here, so the const has to be stripped from T as well as the reference.
        // Otherwise no bool or int member would match its branch and all would be written as
        // floats.
        if constexpr (std::is_same_v<T, bool>) {
          engine::PlayerPrefs::SetInt(value.key, data.*field ? 1 : 0);
        } else if constexpr (std::is_same_v<T, int>) {
          engine::PlayerPrefs::SetInt(value.key, data.*field);
        } else {
          engine::PlayerPrefs::SetFloat(value.key, data.*field);
        }
      },
      value.field);
}

// Variants compare equal only when they hold the same pointer type and the same member. The
// returned pointer stays valid because the table is static and never changes. A member without an
// entry is logged and gives nullptr, which both callers check.
const GameDataStore::Value* Find(GameDataStore::Field field) {
  for (const GameDataStore::Value& value : GameDataStore::Values())
    if (value.field == field) return &value;
  engine::Log::Error("GameDataStore: a field without a stored key");
  return nullptr;
}

}  // namespace

// The table is built on the first call and shared afterwards. List a member once only, since Find
// stops at the first match. Renaming a key makes values already stored under the old name read as
// absent.
const std::vector<GameDataStore::Value>& GameDataStore::Values() {
  // Each row gives the key, the member, the value used when the key is absent, when it is written
  // and, for DOWNSPEED, who reads it.
  static const std::vector<Value> kValues = {
      // Mode, level, tutorial, markers.
      {"GAMEMODE", &GDM::m_GameMode, 0, kByItsOperation},
      {"GAMELEVEL", &GDM::m_GameLevel, 1, kByItsOperation},
      {"C_ISOPENACHIEVE", &GDM::m_isOpenAchieve, 0, kEverySave},
      {"COURSE", &GDM::m_Course, 0, kByItsOperation},
      {"FIRSTTOUCH", &GDM::m_isFirstTouch, 0, kByItsOperation},
      {"PROCESSOPEN", &GDM::m_ProcessOpen, 0, kEverySave},
      {"C_PROCESSFIRSTSHOOT", &GDM::m_ProcessFirstShoot, 0, kEverySave},
      {"GALOGINSTATE", &GDM::m_GALoginState, 0, kEverySave},
      {"PROCESS_COVER", &GDM::m_process_cover, 0, kEverySave},
      // Scores and counters.
      {"MAXSCORE", &GDM::m_MaxScore, 0, kEverySave},
      {"SCORE", &GDM::m_Score, 0, kEverySave},
      {"NORMALMAXGAMETIMES", &GDM::m_NormalMaxGameTimes, 0, kEverySave},
      {"HARDMAXGAMETIMES", &GDM::m_HardMaxGameTimes, 0, kEverySave},
      {"HARDSTARTTIMES", &GDM::m_HardStartTimes, 0, kEverySave},
      {"C_PROCESS_2048", &GDM::m_process2048, 0, kEverySave},
      {"C_PROCESS_4096", &GDM::m_process4096, 0, kEverySave},
      {"C_PROCESS_8192", &GDM::m_process8192, 0, kEverySave},
      {"GRADETIMERNEW", &GDM::m_GradeTimer, 0, kEverySave},
      // Days and reward-video offers.
      {"DAY", &GDM::m_Day, 0, kEverySave},
      {"GAMEDAY", &GDM::m_GameDay, 0, kEverySave},
      {"DAYTWOSEND", &GDM::m_VideoTime, 0, kEverySave},
      {"BOOLCONTINUEGAME", &GDM::m_BoolContineGame, 0, kEverySave},
      {"ONTINUEVIDEO", &GDM::m_ContinueVideo, 0, kEverySave},
      {"BIGENDVIDEO", &GDM::m_BigEndVideo, 0, kEverySave},
      {"RESUMEVIDEO", &GDM::m_ResumVideo, 0, kEverySave},
      {"PAUSEVIDEO", &GDM::m_PauseVideo, 0, kEverySave},
      {"OPENVIDEO", &GDM::m_OpenVideo, 0, kEverySave},
      // Coins and options.
      {"MONEY", &GDM::m_Money, 0, kEverySave},
      {"GETMONEY", &GDM::m_getMoney, 0, kEverySave},
      {"AUDIO", &GDM::m_Audio, 1, kEverySave},
      {"PHONESHAKE", &GDM::m_PhoneShake, 1, kEverySave},
      {"GRADE", &GDM::m_Grade, 0, kEverySave},
      {"AD", &GDM::m_AD, 1, kEverySave},
      // The unfinished game.
      {"DOWNSPEED", &GDM::m_DownSpeed, GDM::DefNormalDownSpeed, kEverySave, Read::ByLoad},
      {"DOWNVALUE", &GDM::m_DownValue, 0, kEverySave},
      {"BRICKCOUNT", &GDM::m_BrickCount, 0, kEverySave},
  };
  return kValues;
}

// DOWNSPEED is passed over because its fallback depends on the mode, which must be loaded first.
// Load then reads it itself, falling back to 2.7 for a hard game where the table would give 2.4.
void GameDataStore::LoadValues(GameDataManager& data) {
  for (const Value& value : Values())
    if (value.read == Read::ByTable) ReadValue(data, value);
}

// Reading and writing are marked separately: DOWNSPEED is written here although LoadValues does
// not read it. The values go out as they stand, so SaveDataForGameOver updates the members before
// calling this.
void GameDataStore::SaveValues(const GameDataManager& data) {
  for (const Value& value : Values())
    if (value.written == Written::EverySave) WriteValue(data, value);
}

// Writes one value whatever its write mark, so PROCESSOPEN can be stored at once by GAOpen and
// again with every full save.
void GameDataStore::Save(const GameDataManager& data, Field field) {
  if (const Value* value = Find(field)) WriteValue(data, *value);
}

// Lets Load read DOWNSPEED under the table's own key, so reading and writing cannot drift apart.
const char* GameDataStore::KeyOf(Field field) {
  const Value* value = Find(field);
  return value ? value->key : "";
}
