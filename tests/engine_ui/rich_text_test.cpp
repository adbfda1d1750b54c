/*
 * Pins down how tagged text becomes styled runs, through a table of inputs for Parse and direct
 * checks of Strip and ParseHtmlColor. Tags that are understood and properly paired change the
 * style of the text inside them; anything else stays in the output as literal text. The base style
 * has half alpha and size 20, so an expected run shows which values a tag replaced and which it
 * inherited.
 */
#include <gtest/gtest.h>

#include "engine/ui/rich_text.h"

namespace {

using engine::Color;
using engine::TextRun;
using engine::TextStyle;

const TextStyle kBase{Color(1, 1, 1, 0.5f), 20, false};

TextStyle With(Color c, int size, bool bold) { return TextStyle{c, size, bold}; }

// One table row. The name labels failures and also becomes the test's name, so it must remain
// unique after the cleaning below.
struct Case {
  const char* name;
  const char* input;
  std::vector<TextRun> expected;
};

class RichTextCases : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextCases, ParsesIntoRuns) {
  const Case& c = GetParam();
  EXPECT_EQ(engine::RichText::Parse(c.input, kBase), c.expected) << c.name;
}

const Color kRedHalf{1, 0, 0, 0.5f};  // tag alpha times the base alpha
const Color kF27{242 / 255.0f, 116 / 255.0f, 14 / 255.0f, 0.5f};

// A closing tag brings back the enclosing style: D returns to size 50 after the 58 around C. In
// the crossed case </b> closes the outer tag, so the size tag inside it turns into text and its
// later close is a stray. Literal tags merge with their neighbours into one run.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextCases,
    ::testing::Values(
        Case{"plain", "hello", {{"hello", kBase}}},
        Case{"empty", "", {}},
        Case{"colour hex", "a<color=#F2740E>b</color>c",
             {{"a", kBase}, {"b", With(kF27, 20, false)}, {"c", kBase}}},
        Case{"colour name", "<color=red>x</color>", {{"x", With(kRedHalf, 20, false)}}},
        Case{"colour alpha multiplies", "<color=#ff000080>x</color>",
             {{"x", With(Color(1, 0, 0, (128 / 255.0f) * 0.5f), 20, false)}}},
        Case{"size and bold", "<size=50><b>big</b></size>", {{"big", With(kBase.color, 50, true)}}},
        Case{"nested restore",
             "<size=84><color=#ff0000>A\n</color></size><size=50>B<size=58><b>C</b></size>D</size>",
             {{"A\n", With(kRedHalf, 84, false)},
              {"B", With(kBase.color, 50, false)},
              {"C", With(kBase.color, 58, true)},
              {"D", With(kBase.color, 50, false)}}},
        Case{"unknown tag stays", "<i>x</i>", {{"<i>x</i>", kBase}}},
        Case{"bad colour stays", "<color=#zz>x</color>", {{"<color=#zz>x</color>", kBase}}},
        Case{"bad size stays", "<size=abc>x</size>", {{"<size=abc>x</size>", kBase}}},
        Case{"unclosed open stays", "<b>x", {{"<b>x", kBase}}},
        Case{"stray close stays", "x</b>", {{"x</b>", kBase}}},
        Case{"lone angle", "1 < 2 > 0", {{"1 < 2 > 0", kBase}}},
        Case{"crossed tags: inner one is text", "<b>a<size=30>b</b>c</size>",
             {{"a<size=30>b", With(kBase.color, 20, true)}, {"c</size>", kBase}}},
        Case{"quoted value", "<color=\"blue\">x</color>", {{"x", With(Color(0, 0, 1, 0.5f), 20, false)}}}),
    [](const ::testing::TestParamInfo<Case>& param) {
      // GoogleTest accepts letters, digits and underscores in these names, so "colour hex" becomes
      // colour_hex. The cast matters because isalnum is undefined for negative char values.
      std::string n = param.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(RichText, StripRemovesOnlyRealTags) {
  EXPECT_EQ(engine::RichText::Strip("<color=#FDD7AE><size=80>12.5</size></color> <i>x</i>"), "12.5 <i>x</i>");
}

TEST(HtmlColor, ParsesHexAndNamesAndRejectsJunk) {
  Color c;
  // In the short form each digit is doubled: 0, f, 0, 8 become 00, ff, 00, 88.
  ASSERT_TRUE(engine::ParseHtmlColor("#0f08", c));
  EXPECT_FLOAT_EQ(c.g, 1.0f);
  EXPECT_NEAR(c.a, 0x88 / 255.0f, 1e-6);
  // Names match regardless of case.
  ASSERT_TRUE(engine::ParseHtmlColor("Orange", c));
  EXPECT_NEAR(c.g, 0xa5 / 255.0f, 1e-6);
  // A failed parse must leave the output as it was, so c still holds orange after both rejections.
  // Five hex digits fit none of the accepted lengths.
  Color before = c;
  EXPECT_FALSE(engine::ParseHtmlColor("notacolour", c));
  EXPECT_FALSE(engine::ParseHtmlColor("#12345", c));
  EXPECT_EQ(c, before);
}

}  // namespace
