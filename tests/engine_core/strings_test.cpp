// The shared text helpers and the id maker.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/random_id.h"
#include "engine/core/strings.h"

namespace {

// Pins down the edge cases of the text helpers and the form of generated ids. Case changes and
// comparisons work on ASCII letters, and text without the looked-for part has a defined result
// instead of an error. Ids are random, so their shape and distinctness are checked, not their
// values.
TEST(Strings, TrimCaseAndBaseName) {
  EXPECT_EQ(engine::Trim(" \t\r\n ab c \v\f"), "ab c");
  EXPECT_EQ(engine::Trim("   "), "");
  EXPECT_EQ(engine::ToLower("Zh_CN-Ä"), "zh_cn-Ä");  // bytes beyond ASCII are kept
  EXPECT_EQ(engine::ToUpper("pt_br"), "PT_BR");
  EXPECT_TRUE(engine::EqualsIgnoreCase("Content-Type", "content-TYPE"));
  EXPECT_FALSE(engine::EqualsIgnoreCase("color", "colour"));
  EXPECT_TRUE(engine::StartsWithIgnoreCase("HTTP/1.1 200", "http/"));
  EXPECT_FALSE(engine::StartsWithIgnoreCase("HT", "http/"));
  EXPECT_EQ(engine::BaseName("Kestrel/Scene/main"), "main");
  EXPECT_EQ(engine::BaseName("main"), "main");
  EXPECT_EQ(engine::BaseName("Audio/"), "");
}

TEST(Strings, SplitParseAndJoin) {
  // Empty pieces are kept, so positions stay meaningful; an empty text gives one empty piece, not
  // none.
  EXPECT_EQ(engine::Split("8:2::16", ':'), (std::vector<std::string_view>{"8", "2", "", "16"}));
  EXPECT_EQ(engine::Split("", ':'), (std::vector<std::string_view>{""}));
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  // Surrounding blanks and one sign are accepted, but the rest must be digits to the end.
  // 2147483647 is the largest 32-bit int; one more gives nullopt instead of wrapping.
  const Case cases[] = {{" 42 ", 42},         {"+7", 7},           {"-3", -3},          {"++7", std::nullopt},
                        {"4x", std::nullopt}, {"", std::nullopt},  {"2147483647", 2147483647},
                        {"2147483648", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(engine::ParseInt(c.text), c.value);
  }
  EXPECT_EQ(engine::JoinInts({2, 0, 16}, ':'), "2:0:16");
  EXPECT_EQ(engine::JoinInts({}, ':'), "");
}

TEST(RandomId, UuidsAreVersion4AndDiffer) {
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    const std::string id = engine::NewUuid();
    ASSERT_EQ(id.size(), 36u);
    for (std::size_t p : {8u, 13u, 18u, 23u}) EXPECT_EQ(id[p], '-');
    EXPECT_EQ(id[14], '4');
    // The variant bits are binary 10 followed by two free bits, which leaves the hex digits 8, 9,
    // a and b.
    EXPECT_NE(std::string_view("89ab").find(id[19]), std::string_view::npos) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 64u);
  const std::string hex = engine::RandomHex(16);
  // The argument counts hex digits, not bytes.
  EXPECT_EQ(hex.size(), 16u);
  EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);
}

}  // namespace
