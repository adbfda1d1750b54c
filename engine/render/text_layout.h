// engine/render/text_layout: line breaking and placement of styled runs (no drawing).
//
// Sizes are pixels. Breaks fall after spaces and around CJK characters (not before closing
// CJK punctuation); a word wider than the line is split between characters. '\n' always
// breaks. Trailing spaces do not count towards a line's width.
//
//   auto lines = engine::render_detail::LayoutText(runs, params, measurer);
//   LayoutFits(lines, width, height)       every line within width, all of them within height
//   FitLayout(min, max, w, h, layoutAt)    the largest size whose layout fits (best fit)
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/rich_text.h"

namespace engine::render_detail {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual int FontFor(char32_t codepoint, const TextStyle& style) = 0;        // font covering it
  virtual float Advance(std::string_view utf8, const TextStyle& style, int font) = 0;
  virtual float Ascent(const TextStyle& style, int font) = 0;
  virtual float LineHeight(const TextStyle& style) = 0;                       // line skip
};

struct LaidSpan {
  std::string text;
  TextStyle style;
  int font = 0;
  float x = 0.0f;      // from the line start
  float width = 0.0f;
};

struct LaidLine {
  std::vector<LaidSpan> spans;
  float width = 0.0f;   // without trailing spaces
  float ascent = 0.0f;  // baseline below the line top
  float height = 0.0f;  // line advance (line skip x line spacing)
};

struct LayoutParams {
  float maxWidth = 0.0f;       // <= 0: no wrapping
  float letterSpacing = 0.0f;  // added after each character
  float lineSpacing = 1.0f;
};

std::vector<LaidLine> LayoutText(const std::vector<TextRun>& runs, const LayoutParams& params, TextMeasurer& measurer);

// Half a pixel of slack on both sides, as when lines are truncated.
bool LayoutFits(const std::vector<LaidLine>& lines, float width, float height);

struct FittedLayout {
  int size = 0;
  std::vector<LaidLine> lines;
};
// Binary search for the largest size in [minSize, maxSize] (minSize at least 1; a maxSize below
// it counts as minSize) whose layoutAt(size) fits; minSize and its layout when none does.
FittedLayout FitLayout(int minSize, int maxSize, float width, float height,
                       const std::function<std::vector<LaidLine>(int size)>& layoutAt);

// UTF-8 helpers: the next code point at pos (advances pos; U+FFFD for bad bytes).
char32_t NextCodepoint(std::string_view text, std::size_t& pos);
bool IsCjk(char32_t cp);

}  // namespace engine::render_detail
