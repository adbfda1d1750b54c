// GameDataStore: the player data's keys in the preference store, each written once. The table
// lists every value kept in one field of GameDataManager; GameDataManager::Load and
// SaveDataForGameOver both walk it.
//
//   GameDataStore::Values()             key, field, value when the key is absent, and when it is
//                                       written: at every save (SaveDataForGameOver), or only by the
//                                       operation that changes it (GameModeInit, SelectLevel,
//                                       ComingNextLevel, CompleteCourse, GAFirstTouch)
//   GameDataStore::LoadValues(data)     every value read (booleans stored as 1 and 0), except
//                                       those Load reads by itself (DOWNSPEED: its absent value
//                                       is the loaded mode's base speed)
//   GameDataStore::SaveValues(data)     every value written at each save
//   GameDataStore::Save(data, field)    one value written now
//   GameDataStore::KeyOf(field)         the key of a field of the table
// Values that are no single field have their own keys: kUnlockSkinKey (owned skins ":1:4"),
// kUseSkinKey (skin name), kTallyKey (tally "n2:n4:..."), ColumnKey(column) (stored board
// column "2:4:8"), kLegacyMaxScoreKey (best score of older versions, read only).
#pragma once

#include <string>
#include <variant>
#include <vector>

class GameDataManager;

class GameDataStore {
 public:
  using Field = std::variant<int GameDataManager::*, bool GameDataManager::*, float GameDataManager::*>;
  enum class Written { EverySave, ByItsOperation };
  enum class Read { ByTable, ByLoad };

  struct Value {
    const char* key;
    Field field;
    float absent;        // value when the key is absent (booleans: 1 or 0)
    Written written;
    Read read = Read::ByTable;
  };

  static constexpr const char* kUnlockSkinKey = "UNLOCKSKIN";
  static constexpr const char* kUseSkinKey = "USESKIN";
  static constexpr const char* kTallyKey = "BRICKNUMDIC";
  static constexpr const char* kLegacyMaxScoreKey = "MaxScore";
  static std::string ColumnKey(int column) { return std::to_string(column); }

  static const std::vector<Value>& Values();
  static void LoadValues(GameDataManager& data);
  static void SaveValues(const GameDataManager& data);
  static void Save(const GameDataManager& data, Field field);
  static const char* KeyOf(Field field);
};
