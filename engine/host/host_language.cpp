/*
 * Builds a tag of the form "language" or "language_REGION" from a locale code, with the language
 * in lower case and the region in upper case. EnvironmentLanguageTag chooses the source: first the
 * game's own variable, tried as a language name and then as a locale code, then the usual locale
 * variables in order. LocaleToHostTag does the conversion and accepts both '_' and '-' between
 * parts.
 */
#include "engine/host/host_language.h"

#include <cstdlib>
#include <utility>

#include "engine/core/strings.h"

namespace engine {
namespace {

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Language names (as the engine reports system languages) and the locales they stand for.
constexpr std::pair<std::string_view, std::string_view> kNames[] = {
    {"english", "en_US"},      {"indonesian", "in_ID"},   {"portuguese", "pt_BR"},
    {"spanish", "es_ES"},      {"thai", "th_TH"},         {"vietnamese", "vi_VN"},
    {"malay", "ms_MY"},        {"filipino", "fil_PH"},    {"chinese", "zh_CN"},
    {"chinesesimplified", "zh_CN"}, {"chinesetraditional", "zh_TW"}, {"japanese", "ja_JP"},
    {"korean", "ko_KR"},       {"french", "fr_FR"},       {"german", "de_DE"},
    {"italian", "it_IT"},      {"russian", "ru_RU"},      {"turkish", "tr_TR"},
    {"arabic", "ar_SA"},       {"hindi", "hi_IN"},
};

// A locale code: 2-3 letters, optionally "_" or "-" and more, optionally ".charset" / "@mod".
bool LooksLikeLocale(std::string_view text) {
  // With neither mark present, find_first_of gives npos and substr keeps the whole text.
  std::string_view bare = text.substr(0, text.find_first_of(".@"));
  std::size_t n = 0;
  while (n < bare.size() && IsAlpha(bare[n])) ++n;
  // "C" has one letter and "POSIX" five, so both fail the length test and are let through by name.
  if (n < 2 || n > 3) return ToLower(bare) == "c" || ToLower(bare) == "posix";
  // The letters must end the text or meet a separator: "pt-BR" passes, "en1" does not.
  return n == bare.size() || bare[n] == '_' || bare[n] == '-';
}

}  // namespace

std::string LocaleToHostTag(std::string_view locale) {
  // Charset and modifier are cut off first, so "de_DE@euro" is handled as "de_DE".
  std::string_view bare = locale.substr(0, locale.find_first_of(".@"));
  std::string lower = ToLower(bare);
  if (lower.empty() || lower == "c" || lower == "posix") return "en_US";
  std::size_t cut = bare.find_first_of("_-");
  std::string language = ToLower(bare.substr(0, cut));
  if (language == "id") language = "in";
  if (language == "he") language = "iw";
  if (language == "yi") language = "ji";
  if (cut == std::string_view::npos) return language;
  std::string_view rest = bare.substr(cut + 1);
  // Region: the first two-letter or three-digit part after the language (scripts are skipped).
  while (!rest.empty()) {
    std::size_t next = rest.find_first_of("_-");
    std::string_view part = rest.substr(0, next);
    // For "zh-Hant-TW" the part "Hant" fits neither test and is skipped, then "TW" gives "zh_TW".
    // "es-419" passes the numeric test and gives "es_419".
    bool region = part.size() == 2 && IsAlpha(part[0]) && IsAlpha(part[1]);
    bool numeric = part.size() == 3 && part.find_first_not_of("0123456789") == std::string_view::npos;
    if (region || numeric) return language + "_" + ToUpper(part);
    if (next == std::string_view::npos) break;
    rest = rest.substr(next + 1);
  }
  // No part qualified as a region, so "zh_Hant" gives just "zh".
  return language;
}

std::string EnvironmentLanguageTag() {
  if (const char* chosen = std::getenv("KESTREL_LANGUAGE"); chosen && *chosen) {
    // The names in kNames are lower case, so "ChineseTraditional" matches after this and gives
    // "zh_TW".
    std::string lower = ToLower(chosen);
    for (const auto& [name, locale] : kNames)
      if (name == lower) return std::string(locale);
    // A value that is neither a known name nor shaped like a locale is ignored, and the search
    // goes on below.
    if (LooksLikeLocale(chosen)) return LocaleToHostTag(chosen);
  }
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // The first variable that is set and not empty decides, even when it holds "C" and so gives
    // "en_US".
    if (value && *value) return LocaleToHostTag(value);
  }
  return "en_US";
}

}  // namespace engine
