/*
 * Reads, looks up and writes a row of skin colours through one table of names and member pointers.
 * Get, FromJson and ToJson all walk that table, so a colour listed there is handled by all three.
 * Key stands outside the table and is treated separately.
 */
#include "ui/color_data.h"

#include "core/tool.h"
#include "engine/log/log.h"

// A new colour needs its field, a row here and a higher kMemberCount. With the count raised but no
// row added, the last entry would hold a null name, which the loops below would use as text.
const std::array<std::pair<const char*, ColorData::Member>, ColorData::kMemberCount>& ColorData::Members() {
  static const std::array<std::pair<const char*, Member>, kMemberCount> kMembers{{
      {"HomeGetMoney", &ColorData::HomeGetMoney},     {"HomeLevelBtn", &ColorData::HomeLevelBtn},
      {"HomeMoney", &ColorData::HomeMoney},           {"OverMoney", &ColorData::OverMoney},
      {"OverCurScore", &ColorData::OverCurScore},     {"OverScore", &ColorData::OverScore},
      {"OverShare", &ColorData::OverShare},           {"OverLevelBtn", &ColorData::OverLevelBtn},
      {"OverWatchMoney", &ColorData::OverWatchMoney}, {"OverGetMoney", &ColorData::OverGetMoney},
      {"GamingCurScore", &ColorData::GamingCurScore}, {"GamingScore", &ColorData::GamingScore},
      {"GamingHitScore", &ColorData::GamingHitScore}, {"GamingHit", &ColorData::GamingHit},
      {"PauseHead", &ColorData::PauseHead},           {"PauseText", &ColorData::PauseText},
      {"PauseScore", &ColorData::PauseScore},         {"PauseTry", &ColorData::PauseTry},
      {"PauseContinue", &ColorData::PauseContinue},   {"GradeText", &ColorData::GradeText},
      {"Loading", &ColorData::Loading},               {"AchieveText", &ColorData::AchieveText},
      {"Watch", &ColorData::Watch},                   {"Tips", &ColorData::Tips},
      {"PopContinue", &ColorData::PopContinue},       {"PopNew", &ColorData::PopNew},
      {"Continue", &ColorData::Continue},             {"WatchAdTip", &ColorData::WatchAdTip},
      {"WatchAdFree", &ColorData::WatchAdFree},
  }};
  return kMembers;
}

// The pointer leads into this row, so it lives as long as the row and shows later changes. "Key"
// is not in the table and gives nullptr.
const std::string* ColorData::Get(std::string_view name) const {
  for (const auto& [key, member] : Members())
    if (name == key) return &(this->*member);
  return nullptr;
}

void ColorData::FromJson(const nlohmann::json& obj) {
  if (!obj.is_object()) return;
  // Read before the colours because the warning below names the row by it.
  if (auto it = obj.find("Key"); it != obj.end() && it->is_string()) Key = it->get<std::string>();
  for (const auto& [key, member] : Members()) {
    auto it = obj.find(key);
    // A missing or null cell is a plain gap: the member stays as it is and nothing is logged.
    if (it == obj.end() || it->is_null()) continue;
    engine::Color parsed;
    // The parsed colour serves as a check; what is stored is the original text.
    if (it->is_string() && tool::TryHexcolor(it->get_ref<const std::string&>(), parsed)) {
      this->*member = it->get<std::string>();
      continue;
    }
    // Logged here, where the row is read, so that a bad cell is reported once and not at every
    // recolouring; the member keeps its default.
    engine::Log::Warning("ColorData " + Key + "." + key + ": not an HTML colour (" +
                         std::to_string(it->dump().size()) + " characters); the default " + this->*member +
                         " stays");
  }
}

// nlohmann::json sorts object keys by name, so the output does not follow the table's order.
nlohmann::json ColorData::ToJson() const {
  nlohmann::json obj = nlohmann::json::object();
  obj["Key"] = Key;
  for (const auto& [key, member] : Members()) obj[key] = this->*member;
  return obj;
}
