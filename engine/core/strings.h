// engine/core/strings: the text helpers shared by the engine and the game (ASCII rules; no
// locale is consulted).
//
//   engine::Trim(text)                  without surrounding white space (" \t\n\v\f\r")
//   engine::ToLower(text), ToUpper(text) ASCII letters changed, every other byte kept
//   engine::EqualsIgnoreCase(a, b)      equal but for the case of ASCII letters
//   engine::StartsWithIgnoreCase(text, prefix)
//   engine::BaseName(path)              the part after the last '/' (all of it when there is none)
//   engine::Split(text, sep)            every part, empty ones included ("" gives one empty part)
//   engine::ParseInt(text)              a whole 32-bit decimal integer (surrounding blanks and
//                                       one sign allowed), else nullopt
//   engine::JoinInts(values, sep)       decimal numbers joined by sep, no leading separator
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string_view Trim(std::string_view text);
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
std::string BaseName(std::string_view path);
std::vector<std::string_view> Split(std::string_view text, char separator);
std::optional<int> ParseInt(std::string_view text);
std::string JoinInts(const std::vector<int>& values, char separator);

}  // namespace engine
