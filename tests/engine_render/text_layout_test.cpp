#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/text_layout.h"

namespace {

using engine::render_detail::LaidLine;
using engine::render_detail::LayoutParams;

// Every character is 10 pixels wide (CJK 20), lines 12 high with an ascent of 9.
class FixedMeasurer : public engine::render_detail::TextMeasurer {
 public:
  int FontFor(char32_t cp, const engine::TextStyle&) override { return engine::render_detail::IsCjk(cp) ? 1 : 0; }
  float Advance(std::string_view utf8, const engine::TextStyle&, int font) override {
    float w = 0.0f;
    for (std::size_t p = 0; p < utf8.size();) {
      engine::render_detail::NextCodepoint(utf8, p);
      w += font == 1 ? 20.0f : 10.0f;
    }
    return w;
  }
  float Ascent(const engine::TextStyle&, int) override { return 9.0f; }
  float LineHeight(const engine::TextStyle& style) override { return static_cast<float>(style.size); }
};

std::vector<std::string> LineTexts(const std::vector<LaidLine>& lines) {
  std::vector<std::string> out;
  for (const LaidLine& line : lines) {
    std::string s;
    for (const auto& span : line.spans) s += span.text;
    out.push_back(s);
  }
  return out;
}

struct Case {
  const char* input;
  float maxWidth;
  std::vector<std::string> lines;
};

class LayoutCases : public ::testing::TestWithParam<Case> {};

TEST_P(LayoutCases, BreaksLines) {
  const Case& c = GetParam();
  FixedMeasurer m;
  std::vector<engine::TextRun> runs{{c.input, engine::TextStyle{engine::Color::white(), 12, false}}};
  EXPECT_EQ(LineTexts(engine::render_detail::LayoutText(runs, LayoutParams{c.maxWidth}, m)), c.lines) << c.input;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LayoutCases,
    ::testing::Values(Case{"hello world", 0, {"hello world"}},                   // no wrapping
                      Case{"hello world", 110, {"hello world"}},                 // fits exactly
                      Case{"hello world", 100, {"hello ", "world"}},             // breaks after the space
                      Case{"a\nb\n\nc", 100, {"a", "b", "", "c"}},                // explicit breaks, empty line kept
                      Case{"abcdefghij", 40, {"abcd", "efgh", "ij"}},            // too long: split by characters
                      Case{"中文字符", 40, {"中文", "字符"}},                         // CJK breaks anywhere
                      Case{"恭喜发财，大吉", 80, {"恭喜发", "财，大吉"}},               // no line starts with "，"
                      Case{"ab  cd", 30, {"ab  ", "cd"}},                         // spaces stay on the line they end
                      Case{"x 中", 30, {"x ", "中"}}));

TEST(TextLayout, StyledRunsShareLinesAndMeasureWidthWithoutTrailingSpaces) {
  FixedMeasurer m;
  engine::TextStyle small{engine::Color::white(), 12, false};
  engine::TextStyle big{engine::Color(1, 0, 0, 1), 30, true};
  std::vector<engine::TextRun> runs{{"ab", small}, {"cd ", big}, {"ef", small}};
  auto lines = engine::render_detail::LayoutText(runs, LayoutParams{45.0f}, m);
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[0].spans.size(), 2u);  // "ab" + "cd " glued as one word, split by style
  EXPECT_EQ(lines[0].spans[1].text, "cd ");
  EXPECT_FLOAT_EQ(lines[0].spans[1].x, 20.0f);
  EXPECT_FLOAT_EQ(lines[0].width, 40.0f);
  EXPECT_FLOAT_EQ(lines[0].height, 30.0f);  // the tallest run
  EXPECT_FLOAT_EQ(lines[1].height, 12.0f);

  LayoutParams spaced{0.0f, 2.0f, 1.5f};
  lines = engine::render_detail::LayoutText({{"abc", small}}, spaced, m);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FLOAT_EQ(lines[0].width, 36.0f);
  EXPECT_FLOAT_EQ(lines[0].spans[2].x, 24.0f);
  EXPECT_FLOAT_EQ(lines[0].height, 18.0f);
}

}  // namespace

namespace {

// Characters half the size wide, lines the size high: layouts grow with the size.
class ScaledMeasurer : public engine::render_detail::TextMeasurer {
 public:
  int FontFor(char32_t, const engine::TextStyle&) override { return 0; }
  float Advance(std::string_view utf8, const engine::TextStyle& style, int) override {
    float w = 0.0f;
    for (std::size_t p = 0; p < utf8.size();) {
      engine::render_detail::NextCodepoint(utf8, p);
      w += static_cast<float>(style.size) * 0.5f;
    }
    return w;
  }
  float Ascent(const engine::TextStyle& style, int) override { return static_cast<float>(style.size) * 0.8f; }
  float LineHeight(const engine::TextStyle& style) override { return static_cast<float>(style.size); }
};

struct FitCase {
  const char* input;
  bool wrap;
  float width;
  float height;
  int minSize;
  int maxSize;
  int size;  // expected
  std::size_t lines;
};

class FitCases : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitCases, PicksTheLargestSizeThatFits) {
  const FitCase& c = GetParam();
  ScaledMeasurer m;
  int layouts = 0;
  auto layoutAt = [&](int size) {
    ++layouts;
    std::vector<engine::TextRun> runs{{c.input, engine::TextStyle{engine::Color::white(), size, false}}};
    return engine::render_detail::LayoutText(runs, LayoutParams{c.wrap ? c.width : 0.0f}, m);
  };
  auto fitted = engine::render_detail::FitLayout(c.minSize, c.maxSize, c.width, c.height, layoutAt);
  EXPECT_LE(layouts, 7);  // a search, not a walk through the range
  EXPECT_EQ(fitted.size, c.size) << c.input;
  EXPECT_EQ(fitted.lines.size(), c.lines) << c.input;
  EXPECT_EQ(LineTexts(fitted.lines), LineTexts(layoutAt(fitted.size))) << "the lines of the chosen size";
  // Below the top of the range the next size up does not fit.
  const int top = std::max({1, c.minSize, c.maxSize});
  if (fitted.size < top && engine::render_detail::LayoutFits(fitted.lines, c.width, c.height)) {
    EXPECT_FALSE(engine::render_detail::LayoutFits(layoutAt(fitted.size + 1), c.width, c.height)) << c.input;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FitCases,
    ::testing::Values(FitCase{"Hi", true, 200, 100, 10, 40, 40, 1},                   // short: the max size
                      FitCase{"abcdefghij", false, 100, 100, 10, 40, 20, 1},         // one line: width decides
                      // 22: two words a line (44 + 11 + 44 = 99), two lines 44 high; 23 needs four lines
                      FitCase{"aaaa bbbb cccc dddd", true, 100, 60, 10, 40, 22, 2},
                      FitCase{"a\nb\nc", true, 100, 90, 10, 40, 30, 3},               // height decides
                      FitCase{"abcdefghij", false, 20, 100, 10, 40, 10, 1},          // nothing fits: the min
                      FitCase{"Hi", true, 200, 100, 30, 12, 30, 1},                  // reversed range: the min
                      FitCase{"Hi", true, 200, 100, 0, 0, 1, 1},                     // sizes below 1 count as 1
                      FitCase{"Hi", true, 200, 100, 25, 25, 25, 1}));

TEST(TextLayout, FitsAllowHalfAPixel) {
  ScaledMeasurer m;
  auto lines = engine::render_detail::LayoutText({{"abcd", engine::TextStyle{engine::Color::white(), 20, false}}},
                                                 LayoutParams{}, m);
  // 40 wide, 20 high.
  EXPECT_TRUE(engine::render_detail::LayoutFits(lines, 40.0f, 20.0f));
  EXPECT_TRUE(engine::render_detail::LayoutFits(lines, 39.6f, 19.6f));
  EXPECT_FALSE(engine::render_detail::LayoutFits(lines, 39.4f, 20.0f));
  EXPECT_FALSE(engine::render_detail::LayoutFits(lines, 40.0f, 19.4f));
}

}  // namespace
