// Texts from outside as they reach the log: short, one line, with their full length.
#include <gtest/gtest.h>

#include <string>

#include "engine/log/log.h"

namespace {

using engine::LogExcerpt;

TEST(LogExcerpt, CutsLongTextsAtACharacterAndKeepsTheirLength) {
  EXPECT_EQ(LogExcerpt("short text"), "short text");
  EXPECT_EQ(LogExcerpt("two\nlines\r\tand \x1b[31mcolour"), "two?lines??and ?[31mcolour");
  EXPECT_EQ(LogExcerpt(std::string(120, 'a')), std::string(120, 'a'));
  EXPECT_EQ(LogExcerpt(std::string(121, 'a')), std::string(120, 'a') + "... (121 bytes)");
  // 119 ASCII bytes and then a three-byte character across the cut: the whole character goes.
  const std::string text = std::string(119, 'a') + "\xE4\xB8\xAD" + "tail";
  EXPECT_EQ(LogExcerpt(text), std::string(119, 'a') + "... (126 bytes)");
  const std::string reply(62u << 20, '{');
  const std::string logged = LogExcerpt(reply);
  EXPECT_LT(logged.size(), 160u);
  EXPECT_NE(logged.find("(65011712 bytes)"), std::string::npos);
  EXPECT_EQ(LogExcerpt("abcdef", 3), "abc... (6 bytes)");
}

}  // namespace
