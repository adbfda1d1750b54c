// GameLevelManger: level mode (game mode 2): the level table, the prepared level and its missions.
//
//   Init()                      LoadJsonData(), then initGameLevelData()
//   LoadJsonData()              reads the packaged table "Json/Level" into m_levelData
//   initGameLevelData()         empties the working data; prepares the stored level in mode 2
//   RefreshLevelData(levelNum)  prepares one level; errors go to the debug log, prefixed LogDebug
//   CheckGameWin()              the prepared mission tested against the board (mode 2 only)
//   CheckGameOver()             always false
//   MissionProgress()           the prepared mission as the player reads it, with its progress
//                               ("Merge 4 x5 (2/5)  8 x3 (0/3)"); "" outside level mode
//   Progress()                  the counting both of them read: per demand what the board has
//   MissionText(progress)       MissionProgress() of counts taken before ("" without a board)
//   getLevelFromJson(index)     the row at list position index of the packaged table, or nullopt
//   LevelCount(), CurBricksDic(), CurMission(), CurReward()
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/mono_singleton.h"
#include "core/value_per.h"
#include "shooter/shoot_level.h"

class GameLevelManger : public Toolkit::MonoSingleton<GameLevelManger> {
 public:
  static inline const std::string LogDebug = "GameLevelManger.";  // prefix of its error messages
  static constexpr int kMaxPositionCells = 35;                     // seven rows of five

  std::map<int, ShootLevel> m_levelData;           // all rows by Level
  int m_CurLevel = 0;                              // the prepared level
  int m_CurSpeedLevel = 0;                         // its Speedlevel
  std::vector<ValuePer> m_CurValuePercent;         // its draw weights, 2 to 8192
  std::map<int, std::vector<int>> m_CurBricksDic;  // its starting board: column -> numbers from the top
  float m_CurOverTime = 0.0f;                      // its Time
  Missiontype m_CurMission{};                      // its type
  std::map<int, int> m_MissionData;                // its parsed detail
  int m_CurReward = 0;                             // its Reward

  // One demand of the prepared mission and what the board has toward it.
  struct Demand {
    int key = 0;          // the cell (Position) or the number
    int demand = 0;       // the number wanted at the cell, or how many
    int have = 0;         // the number at the cell (0: none), or how many there are
    bool decides = true;  // counts toward the win (Existnum: numbers of the brick range only)
    bool operator==(const Demand&) const = default;
  };
  struct MissionState {
    bool board = false;  // a board was there to count
    Missiontype mission{};
    std::vector<Demand> demands;
    bool operator==(const MissionState&) const = default;
  };

  int LevelCount() const { return static_cast<int>(m_levelData.size()); }
  const std::map<int, std::vector<int>>& CurBricksDic() const { return m_CurBricksDic; }
  Missiontype CurMission() const { return m_CurMission; }
  int CurReward() const { return m_CurReward; }

  void Init() override;
  void LoadJsonData();
  void initGameLevelData();
  void RefreshLevelData(int levelNum);
  bool CheckGameWin() const;
  bool CheckGameOver() const { return false; }
  std::string MissionProgress() const { return MissionText(Progress()); }
  MissionState Progress() const;
  std::string MissionText(const MissionState& progress) const;

  static std::optional<ShootLevel> getLevelFromJson(int level);

 private:
  void LogError(const std::string& text) const;
};
