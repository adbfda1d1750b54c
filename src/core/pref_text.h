// Text helpers of the shooter's stored lists ("8:2:16") and level data ("2,4,,8").
//
//   SplitText(text, sep)     every part, empty ones included ("" gives one empty part)
//   TrimText(text)           without surrounding blanks
//   ParseInt(text)           a whole 32-bit decimal integer (blanks and a sign allowed), else nullopt
//   JoinInts(values, sep)    decimal numbers joined by sep, no leading separator
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

std::vector<std::string_view> SplitText(std::string_view text, char separator);
std::string_view TrimText(std::string_view text);
std::optional<int> ParseInt(std::string_view text);
std::string JoinInts(const std::vector<int>& values, char separator);
