// SkinType: the skins of the shooter; the value names are resource folders and colour-table keys.
//
//   SkinTypeName(type)        "DAY", "NOTEBOOK", ... ("" for a value that names no skin)
//   ParseSkinType(text)       a skin from its name ("NIGHT") or number ("2"); nullopt otherwise
//   kAllSkinTypes             every value from unkown to Wooden
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

enum class SkinType : std::int32_t {
  unkown = 0,
  DAY = 1,
  NIGHT = 2,
  NEON = 3,
  NOTEBOOK = 4,
  CoolSummer = 5,
  OuterSpace = 6,
  Wooden = 7,
};

inline constexpr std::array<SkinType, 8> kAllSkinTypes = {
    SkinType::unkown,   SkinType::DAY,        SkinType::NIGHT,      SkinType::NEON,
    SkinType::NOTEBOOK, SkinType::CoolSummer, SkinType::OuterSpace, SkinType::Wooden};

std::string_view SkinTypeName(SkinType type);                  // enum name, "" when undefined
std::optional<SkinType> ParseSkinType(std::string_view text);  // name or number of a defined value
