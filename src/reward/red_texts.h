// tovar::RedTexts: the texts of the red envelope screens.
//
//   RedTexts::Get(key)                the string table's text ("Localization", by device language)
//   RedTexts::Format(format, value)   every "{0}" of format replaced by value
//   RedTexts::GetFormat(key, value)   Format(Get(key), value)
//   RedTexts::Lable(key)              a text of the label sheets ("WATCHTIP", ...)
//   RedTexts::Shortest(x)             the shortest text that reads back as x ("87.3", "100")
//   RedTexts::TwoDecimals(x)          "12.70"
//   RedTexts::FirstCharacters(s, n)   the first n characters (code points) of s
//   RedTexts::IsChineseSystem()       the system language is Chinese (simplified or traditional)
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tovar::RedTexts {

// Outside texts longer than this are cut in the log.
inline constexpr std::size_t kLoggedCharacters = 160;

std::string Get(const std::string& key);
std::string Format(std::string format, const std::string& value);
std::string GetFormat(const std::string& key, const std::string& value);
std::string Lable(const std::string& key);
std::string Shortest(float value);
std::string TwoDecimals(float value);
std::string FirstCharacters(std::string_view text, std::size_t count);
bool IsChineseSystem();

}  // namespace tovar::RedTexts
