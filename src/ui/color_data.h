// ColorData: one row of the skin colour table "Json/ColorData" (ColorDataJson): the key (a
// SkinType name) and 29 HTML colours of the shooter's texts.
//
//   ColorData::Members()      every colour member: its JSON key and field, in the table's order
//   ColorData::Get(name)      the colour string of a member by name; nullptr for an unknown name
//   Clone()                   a member-wise copy
//   FromJson(obj)             members by name; a colour that does not parse is logged once per
//                             key and member and the member keeps its default
// The defaults are those of the table's DAY row, so a row with gaps stays readable.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/read_json.h"

struct ColorData {
  std::string Key;
  std::string HomeGetMoney = "#FFFFFF";
  std::string HomeLevelBtn = "#FFFFFF";
  std::string HomeMoney = "#3B3F5C";
  std::string OverMoney = "#3B3F5C";
  std::string OverCurScore = "#3B3F5C";
  std::string OverScore = "#E0A12B";
  std::string OverShare = "#FFFFFF";
  std::string OverLevelBtn = "#FFFFFF";
  std::string OverWatchMoney = "#FFFFFF";
  std::string OverGetMoney = "#E0A12B";
  std::string GamingCurScore = "#3B3F5C";
  std::string GamingScore = "#E0A12B";
  std::string GamingHitScore = "#3B3F5C";
  std::string GamingHit = "#7A7F9A";
  std::string PauseHead = "#3B3F5C";
  std::string PauseText = "#7A7F9A";
  std::string PauseScore = "#3B3F5C";
  std::string PauseTry = "#FFFFFF";
  std::string PauseContinue = "#FFFFFF";
  std::string GradeText = "#3B3F5C";
  std::string Loading = "#3B3F5C";
  std::string AchieveText = "#3B3F5C";
  std::string Watch = "#3B3F5C";
  std::string Tips = "#3B3F5C";
  std::string PopContinue = "#FFFFFF";
  std::string PopNew = "#FFFFFF";
  std::string Continue = "#3B3F5C";
  std::string WatchAdTip = "#7A7F9A";
  std::string WatchAdFree = "#FFFFFF";

  using Member = std::string ColorData::*;
  static constexpr std::size_t kMemberCount = 29;
  static const std::array<std::pair<const char*, Member>, kMemberCount>& Members();

  const std::string* Get(std::string_view name) const;
  ColorData Clone() const { return *this; }
  void FromJson(const nlohmann::json& obj);
  nlohmann::json ToJson() const;
};

class ColorDataJson : public DataJsonBase<ColorData, ColorDataJson> {};
