/*
 * Converts skins to names and back, with the switch in SkinTypeName serving both directions.
 */
#include "core/skin_type.h"

#include "engine/core/strings.h"

std::string_view SkinTypeName(SkinType type) {
  switch (type) {
    case SkinType::unkown: return "unkown";
    case SkinType::DAY: return "DAY";
    case SkinType::NIGHT: return "NIGHT";
    case SkinType::NEON: return "NEON";
    case SkinType::NOTEBOOK: return "NOTEBOOK";
    case SkinType::CoolSummer: return "CoolSummer";
    case SkinType::OuterSpace: return "OuterSpace";
    case SkinType::Wooden: return "Wooden";
  }
  // Reached only by a value cast from a number outside the enum.
  return "";
}

std::optional<SkinType> ParseSkinType(std::string_view text) {
  text = engine::Trim(text);
  for (SkinType type : kAllSkinTypes)
    if (SkinTypeName(type) == text) return type;
  // Names are tried first; "2" matches none, parses to 2 and gives NIGHT, while "9" parses but
  // gives nullopt.
  if (std::optional<int> number = engine::ParseInt(text)) {
    for (SkinType type : kAllSkinTypes)
      if (static_cast<int>(type) == *number) return type;
  }
  return std::nullopt;
}
