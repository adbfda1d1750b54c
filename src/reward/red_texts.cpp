/*
 * Supplies screen texts in two ways: lookups that go to the localization singletons, and helpers
 * that build strings from a format, a number or a longer text. The number helpers return a zero
 * text for infinities and NaN.
 */
#include "reward/red_texts.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/app/app_info.h"
#include "i18n/language_localization_manager.h"
#include "i18n/localization.h"

namespace tovar::RedTexts {

std::string Get(const std::string& key) {
  LanguageLocalizationManager* table = LanguageLocalizationManager::GetInstance();
  return table ? table->GetString(key) : LanguageLocalizationManager::kNotFound;
}

std::string Format(std::string format, const std::string& value) {
  constexpr std::string_view kPlaceholder = "{0}";
  // The search resumes behind the inserted value, so a value that itself contains "{0}" cannot
  // loop forever: "{0}/{0}" with "5" becomes "5/5".
  for (std::size_t at = format.find(kPlaceholder); at != std::string::npos;
       at = format.find(kPlaceholder, at + value.size()))
    format.replace(at, kPlaceholder.size(), value);
  return format;
}

std::string GetFormat(const std::string& key, const std::string& value) { return Format(Get(key), value); }

std::string Lable(const std::string& key) { return Localization::Instance()->GetLable(key); }

std::string Shortest(float value) {
  if (!std::isfinite(value)) return "0";
  char text[32] = {};
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  // to_chars writes no terminating null, so the string is built from the range up to end.
  return ec == std::errc() ? std::string(text, end) : "0";
}

std::string TwoDecimals(float value) {
  if (!std::isfinite(value)) return "0.00";
  char text[64] = {};
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

std::string FirstCharacters(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t seen = 0; at < text.size() && seen < count; ++seen) {
    // Steps over one lead byte, then its UTF-8 continuation bytes (10xxxxxx), so the cut never
    // splits a character.
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return std::string(text.substr(0, at));
}

bool IsChineseSystem() {
  return Localization::IsChineseSystemLanguage() || engine::AppInfo::systemLanguage() == "ChineseTraditional";
}

}  // namespace tovar::RedTexts
