/*
 * Derives the language name from the environment. KESTREL_LANGUAGE is tried first as a language
 * name and then as a locale code; without it the first non-empty locale variable is read as a
 * locale code. Both lookups walk the same table and compare in lower case.
 */
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "engine/app/app_info.h"
#include "engine/core/strings.h"

namespace engine::AppInfo {
namespace {

// Language names as the engine reports them, and the ISO 639 codes that give them.
constexpr std::pair<std::string_view, std::string_view> kCodes[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},      {"be", "Belarusian"},
    {"bg", "Bulgarian"}, {"ca", "Catalan"},    {"cs", "Czech"},       {"da", "Danish"},
    {"nl", "Dutch"},     {"en", "English"},    {"et", "Estonian"},    {"fo", "Faroese"},
    {"fi", "Finnish"},   {"fr", "French"},     {"de", "German"},      {"el", "Greek"},
    {"he", "Hebrew"},    {"iw", "Hebrew"},     {"hu", "Hungarian"},   {"is", "Icelandic"},
    {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"},
    {"ko", "Korean"},    {"lv", "Latvian"},    {"lt", "Lithuanian"},  {"nb", "Norwegian"},
    {"nn", "Norwegian"}, {"no", "Norwegian"},  {"pl", "Polish"},      {"pt", "Portuguese"},
    {"ro", "Romanian"},  {"ru", "Russian"},    {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"},
    {"es", "Spanish"},   {"sv", "Swedish"},    {"th", "Thai"},        {"tr", "Turkish"},
    {"uk", "Ukrainian"}, {"vi", "Vietnamese"}, {"hi", "Hindi"},       {"ms", "Malay"},
    {"zh", "ChineseSimplified"}, {"c", "English"}, {"posix", "English"},
};

// Names the code table lacks, listed so that KESTREL_LANGUAGE can still choose them by name.
constexpr std::array<std::string_view, 3> kExtraNames{"Chinese", "ChineseTraditional", "Unknown"};

// "Chinese", "chinesesimplified" ... -> the name as the engine spells it, or "".
std::string KnownName(std::string_view text) {
  std::string lower = ToLower(text);
  for (const auto& [code, name] : kCodes) {
    if (ToLower(name) == lower) return std::string(name);
  }
  for (std::string_view name : kExtraNames) {
    if (ToLower(name) == lower) return std::string(name);
  }
  // "" tells systemLanguage to read the text as a locale code instead.
  return "";
}

// "zh_TW.UTF-8", "pt-BR", "C", "sr@latin" -> the language name.
std::string NameOfLocale(std::string_view locale) {
  // Cuts the encoding and modifier: "zh_TW.UTF-8" becomes "zh_TW", then "zh_tw" below, with
  // language "zh". Without "." or "@" the whole text stays.
  std::string_view bare = locale.substr(0, locale.find_first_of(".@"));
  if (bare.empty()) return "English";
  std::string text = ToLower(bare);
  // One separator lets "pt-BR" and "pt_BR" both give "pt", and lets the tags below match either
  // spelling.
  for (char& c : text) c = c == '-' ? '_' : c;
  std::string language = text.substr(0, text.find('_'));
  if (language == "zh") {
    // Traditional script by region (Taiwan, Hong Kong, Macau) or an explicit Hant script tag.
    for (std::string_view tag : {"_tw", "_hk", "_mo", "_hant"}) {
      if (text.find(tag) != std::string::npos) return "ChineseTraditional";
    }
    return "ChineseSimplified";
  }
  // The table's codes are lower case, as language is by now; "C" and "POSIX" find their own
  // entries here.
  for (const auto& [code, name] : kCodes) {
    if (code == language) return std::string(name);
  }
  return "Unknown";
}

}  // namespace

std::string systemLanguage() {
  if (const char* chosen = std::getenv("KESTREL_LANGUAGE"); chosen && *chosen) {
    std::string name = KnownName(chosen);
    // A value that is neither a name nor a mapped code ends as "Unknown"; the locale variables are
    // not consulted then.
    return name.empty() ? NameOfLocale(chosen) : name;
  }
  // In POSIX order of precedence. An empty variable counts as unset, but the first non-empty one
  // decides even if its language is unmapped.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return NameOfLocale(value);
  }
  return "English";
}

}  // namespace engine::AppInfo
