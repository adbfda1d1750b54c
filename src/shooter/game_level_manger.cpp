/*
 * Turns rows of the level table into the working data of one level and measures the board against
 * its mission. LoadJsonData must fill m_levelData before RefreshLevelData can find a row, which is
 * why Init loads first. RefreshLevelData parses the row's comma-separated text into the m_Cur
 * fields and m_MissionData. Progress compares that mission data with the current board, and both
 * CheckGameWin and MissionText work from its result, so the win test and the displayed counts
 * share one source.
 */
#include "shooter/game_level_manger.h"

#include <algorithm>

#include "core/brick_numbers.h"
#include "core/debug_manager.h"
#include "core/read_json.h"
#include "engine/core/strings.h"
#include "engine/log/log.h"
#include "i18n/localization.h"
#include "player/board_state.h"
#include "player/game_data_manager.h"

namespace {

constexpr int kLevelMode = 2;

}  // namespace

void GameLevelManger::Init() {
  MonoSingleton::Init();
  LoadJsonData();
  initGameLevelData();
}

void GameLevelManger::LoadJsonData() {
  m_levelData.clear();
  std::optional<ShootLevelJson> table = ReadJson::GetT<ShootLevelJson>("Level");
  if (!table) {
    engine::Log::Warning(LogDebug + "LoadJsonData Json/Level is missing or unreadable");
    return;
  }
  // Row errors are only logged; the rows that were read are still used below.
  for (const std::string& error : table->Errors) engine::Log::Error(LogDebug + "LoadJsonData " + error);
  if (!table->Data) return;
  for (const ShootLevel& row : *table->Data) {
    // try_emplace keeps the first row of a repeated level and ignores later ones.
    if (!m_levelData.try_emplace(row.Level, row).second)
      engine::Log::Error(LogDebug + "LoadJsonData level listed twice, value = " + std::to_string(row.Level));
  }
}

void GameLevelManger::initGameLevelData() {
  m_CurValuePercent.clear();
  m_CurBricksDic.clear();
  m_MissionData.clear();
  GameDataManager* data = GameDataManager::Instance();
  // Outside level mode, or with stored level 0, the three containers simply stay empty.
  if (data && data->GameMode() == kLevelMode && data->GameLevel() != 0) RefreshLevelData(data->GameLevel());
}

void GameLevelManger::LogError(const std::string& text) const { DebugManager::Instance()->LogError(LogDebug + text); }

// The range test uses the number of rows, not the highest key. With rows 1, 2 and 4 the count is
// 3, so level 3 passes the range test and is then stopped by the lookup.
void GameLevelManger::RefreshLevelData(int levelNum) {
  // The level must be in the table.
  if (levelNum < 1 || levelNum > LevelCount()) {
    LogError("GetLevelData args is error, value = " + std::to_string(levelNum));
    return;
  }
  auto found = m_levelData.find(levelNum);
  if (found == m_levelData.end()) {
    LogError("GetLevelData m_levelData has not key, value = " + std::to_string(levelNum));
    return;
  }
  const ShootLevel& level = found->second;
  // The level's number, speed and draw weights.
  m_CurLevel = levelNum;
  m_CurSpeedLevel = level.Speedlevel;
  m_CurValuePercent = level.Weights();
  // Starting board: entry i goes to column i mod 5.
  m_CurBricksDic.clear();
  if (level.Picture.empty()) {
    LogError("RefreshLevelData json data Picture error,value =" + level.Picture);
    return;
  }
  // Filled apart from m_CurBricksDic and moved in at the end, so an unreadable cell cannot leave
  // half a picture there.
  std::map<int, std::vector<int>> board;
  std::vector<std::string_view> cells = engine::Split(level.Picture, ',');
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // A blank cell counts as 0 and keeps its place, so the cells after it stay in their columns:
    // "2,,4" puts 2, 0 and 4 in columns 0, 1 and 2.
    std::optional<int> number = engine::Trim(cells[i]).empty() ? std::optional<int>(0) : engine::ParseInt(cells[i]);
    if (!number) {
      LogError("RefreshLevelData json data Picture error,value =" + level.Picture);
      return;
    }
    // Entries run row by row, so appending keeps each column in order from the top: entry 7
    // becomes the second number of column 2.
    board[static_cast<int>(i % BoardState::kColumns)].push_back(*number);
  }
  m_CurBricksDic = std::move(board);
  // Time limit and mission.
  m_CurOverTime = level.Time;
  m_CurMission = level.type;
  // Mission data; the data of an earlier level never stays with this one.
  m_MissionData.clear();
  if (level.detail.empty()) {
    LogError("RefreshLevelData level.detail IsNullOrEmpty");
    return;
  }
  std::vector<std::string_view> entries = engine::Split(level.detail, ',');
  // A blank entry reads as 0, while an unreadable one is logged and yields nullopt, so the callers
  // below skip it and carry on with the rest.
  auto entryValue = [&](std::size_t i) -> std::optional<int> {
    if (engine::Trim(entries[i]).empty()) return 0;
    std::optional<int> value = engine::ParseInt(entries[i]);
    if (!value) LogError("RefreshLevelData level.detail error,value =" + std::string(entries[i]));
    return value;
  };
  switch (m_CurMission) {
    case Missiontype::Position:
      // Too many entries are reported but still stored.
      if (entries.size() > static_cast<std::size_t>(kMaxPositionCells)) LogError("RefreshLevelData level.detail 数据过多");
      // The key is the entry's index, which Progress later splits into column and row.
      for (std::size_t i = 0; i < entries.size(); ++i)
        if (std::optional<int> demand = entryValue(i)) m_MissionData[static_cast<int>(i)] = *demand;
      break;
    case Missiontype::Mergenum:
    case Missiontype::Existnum:
      if (entries.size() % 2 != 0) LogError("RefreshLevelData level.detail error 不是偶数");
      // Entries are read as number and count pairs: "4,5,8,3" asks for five 4s and three 8s. The i
      // + 1 bound drops a last entry without a partner, and a repeated number keeps its last
      // count.
      for (std::size_t i = 0; i + 1 < entries.size(); i += 2) {
        std::optional<int> number = entryValue(i);
        std::optional<int> count = entryValue(i + 1);
        if (number && count) m_MissionData[*number] = *count;
      }
      break;
    default:
      break;
  }
  // The reward for winning.
  m_CurReward = level.Reward;
}

bool GameLevelManger::CheckGameWin() const {
  GameDataManager* data = GameDataManager::Instance();
  if (!data || data->GameMode() != kLevelMode) return false;
  switch (m_CurMission) {
    case Missiontype::Position:
    case Missiontype::Existnum:
    case Missiontype::Mergenum: {
      const MissionState progress = Progress();
      // A cell must hold exactly the wanted number, whereas counts may exceed their demand.
      // Demands that do not decide are passed over.
      for (const Demand& d : progress.demands)
        if (d.decides && (m_CurMission == Missiontype::Position ? d.have != d.demand : d.have < d.demand)) return false;
      return true;
    }
    default: return true;
  }
}

GameLevelManger::MissionState GameLevelManger::Progress() const {
  MissionState progress;
  progress.mission = m_CurMission;
  const BoardState* board = BoardState::Find();
  progress.board = board != nullptr;
  // Without a board the map is empty, so every demand below is listed with a have of 0.
  const std::map<int, std::vector<int>> columns = board ? board->ColumnNumbers() : std::map<int, std::vector<int>>{};
  switch (m_CurMission) {
    case Missiontype::Position:
      for (const auto& [cell, demand] : m_MissionData) {
        // A demand of 0 means the cell does not matter, so it is neither tested nor shown.
        if (demand == 0 || cell < 0) continue;
        auto column = columns.find(cell % BoardState::kColumns);
        const std::size_t row = static_cast<std::size_t>(cell / BoardState::kColumns);
        // Cell 12 is column 2, row 2. A column with only two numbers has no such row and gives 0,
        // which cannot match since zero demands were skipped above.
        const int have = column != columns.end() && column->second.size() > row ? column->second[row] : 0;
        progress.demands.push_back({cell, demand, have});
      }
      break;
    case Missiontype::Existnum:
    case Missiontype::Mergenum: {
      std::map<int, int> have;
      if (m_CurMission == Missiontype::Mergenum) {
        // Merge missions use the board's running tally; Existnum below counts the numbers in the
        // columns at this moment.
        if (board) have = board->NumberTally();
      } else {
        for (const auto& [column, numbers] : columns)
          for (int number : numbers) ++have[number];
      }
      for (const auto& [number, demand] : m_MissionData) {
        auto count = have.find(number);
        // Existnum is won on the numbers a brick can carry; the others are shown all the same.
        const bool decides = m_CurMission == Missiontype::Mergenum ||
                             IsBrickNumber(number);
        progress.demands.push_back({number, demand, count == have.end() ? 0 : count->second, decides});
      }
      break;
    }
    default:
      break;
  }
  return progress;
}

std::string GameLevelManger::MissionText(const MissionState& progress) const {
  if (!progress.board) return "";
  Localization* labels = Localization::Instance();
  switch (progress.mission) {
    case Missiontype::Position: {
      int met = 0;
      for (const Demand& d : progress.demands)
        if (d.have == d.demand) ++met;
      return labels->GetLable("MISSIONPOSITION") + " (" + std::to_string(met) + "/" +
             std::to_string(progress.demands.size()) + ")";
    }
    case Missiontype::Existnum:
    case Missiontype::Mergenum: {
      std::string text = labels->GetLable(progress.mission == Missiontype::Mergenum ? "MISSIONMERGE" : "MISSIONHAVE");
      for (const Demand& d : progress.demands) {
        // Capped for display only: 7 of 5 reads "5/5", while d.have keeps the real count.
        const int count = std::min(d.have, d.demand);
        text += "  " + std::to_string(d.key) + " x" + std::to_string(d.demand) + " (" + std::to_string(count) + "/" +
                std::to_string(d.demand) + ")";
      }
      return text;
    }
    default:
      return "";
  }
}

std::optional<ShootLevel> GameLevelManger::getLevelFromJson(int level) {
  std::optional<ShootLevelJson> table = ReadJson::GetT<ShootLevelJson>("Level");
  if (!table || !table->Data) {
    DebugManager::Instance()->LogError("getLevelFromJson get data error");
    return std::nullopt;
  }
  // The index is a position in the list starting at 0, not a Level number, so it need not match
  // the keys of m_levelData.
  if (level < 0 || level >= static_cast<int>(table->Data->size())) return std::nullopt;
  return (*table->Data)[static_cast<std::size_t>(level)];
}
