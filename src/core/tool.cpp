/*
 * Turns colour text into engine colours. TryHexcolor reports failure to its caller, while
 * HexcolorTofloat wraps it and always gives a usable colour.
 */
#include "core/tool.h"

#include <array>
#include <utility>

#include "core/debug_manager.h"
#include "engine/core/strings.h"

namespace {

// The colour names an HTML colour string may use instead of digits.
constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kNamedColours{{
    {"red", "#ff0000"},     {"cyan", "#00ffff"},      {"blue", "#0000ff"},   {"darkblue", "#0000a0"},
    {"lightblue", "#add8e6"}, {"purple", "#800080"},  {"yellow", "#ffff00"}, {"lime", "#00ff00"},
    {"fuchsia", "#ff00ff"}, {"white", "#ffffff"},     {"silver", "#c0c0c0"}, {"grey", "#808080"},
    {"black", "#000000"},   {"orange", "#ffa500"},    {"brown", "#a52a2a"},  {"maroon", "#800000"},
    {"green", "#008000"},   {"olive", "#808000"},     {"navy", "#000080"},   {"teal", "#008080"},
    {"aqua", "#00ffff"},    {"magenta", "#ff00ff"},
}};

}  // namespace

bool tool::TryHexcolor(std::string_view hexStr, engine::Color& out) {
  if (engine::Color::FromHex(hexStr, out)) return true;
  // Lowercasing makes names case-insensitive: "Navy" becomes "navy", finds "#000080" and goes
  // through the same hex parser as direct input.
  const std::string name = engine::ToLower(hexStr);
  for (const auto& [named, hex] : kNamedColours)
    if (name == named) return engine::Color::FromHex(hex, out);
  return false;
}

engine::Color tool::HexcolorTofloat(std::string_view hexStr) {
  engine::Color colour;
  if (TryHexcolor(hexStr, colour)) return colour;
  // The entry is written only while DEBUG is set, so otherwise a bad string shows up just as
  // white.
  DebugManager::Instance()->LogError(" error color translate faild");
  return engine::Color::white();
}
