// engine/ui/rich_text: the rich-text subset of Text, parsed into styled runs.
//
//   <color=#rgb|#rgba|#rrggbb|#rrggbbaa|name>...</color>   colour (alpha multiplies the text's alpha)
//   <size=N>...</size>                                     font size in text units
//   <b>...</b>                                             bold
// Tags nest; a closing tag closes the nearest open tag of its name. Anything that is not a
// well-formed tag of this set (unknown names, bad values) stays in the text as written, and
// so do opening tags that are never closed and closing tags with nothing to close.
//
//   auto runs = engine::RichText::Parse(text, baseStyle)   // adjacent runs of equal style are merged
//   engine::RichText::Strip(text)                          // the plain text without tags
//   engine::ParseHtmlColor("#ff8800" | "red", out)         // also used for <color=...>
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct TextStyle {
  Color color = Color::white();
  int size = 14;
  bool bold = false;
  bool operator==(const TextStyle&) const = default;
};

struct TextRun {
  std::string text;  // UTF-8, may contain '\n'
  TextStyle style;
  bool operator==(const TextRun&) const = default;
};

// "#" + 3, 4, 6 or 8 hex digits, or a colour name (red, cyan, blue, darkblue, lightblue,
// purple, yellow, lime, fuchsia, white, silver, grey, gray, black, orange, brown, maroon,
// green, olive, navy, teal, aqua, magenta, clear); false and out unchanged otherwise.
bool ParseHtmlColor(std::string_view text, Color& out);

namespace RichText {
std::vector<TextRun> Parse(std::string_view text, const TextStyle& base);
std::string Strip(std::string_view text);
}  // namespace RichText

}  // namespace engine
