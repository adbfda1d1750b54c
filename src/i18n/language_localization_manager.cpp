/*
 * Turns a CSV table into a map from key to text for one language and answers lookups with the
 * placeholders filled in. The first lookup passes through Find, which loads the table; the load
 * picks the language from the host's tag, and that choice fixes which column of each row is kept.
 * Later lookups read only the map, so a change of host language shows up only after
 * LoadLocalization is called again.
 */
#include "i18n/language_localization_manager.h"

#include <array>
#include <optional>
#include <utility>

#include "core/debug_tool.h"
#include "engine/app/app_info.h"
#include "engine/core/strings.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "engine/store/player_prefs.h"
#include "i18n/localization_case.h"
#include "i18n/localization_regex.h"
#include "platform/game_plugin.h"

namespace tovar {
namespace {

// Row fields: an empty field before a separator, a quoted field, or a plain one; group x is the text.
constexpr std::string_view kCsvFieldPattern =
    R"re((((?<x>(?=[,\r\n]+))|"(?<x>([^"]|"")+)"|(?<x>[^,\r\n]+)),?))re";

// Host tag parts in the order they are tested.
constexpr std::array<std::pair<std::string_view, NativeSystemLanguage>, 10> kTagParts{{
    {"cn", NativeSystemLanguage::EN},
    {"jp", NativeSystemLanguage::EN},
    {"pt", NativeSystemLanguage::PT},
    {"kr", NativeSystemLanguage::EN},
    {"in", NativeSystemLanguage::ID},
    {"th", NativeSystemLanguage::TH},
    {"fil", NativeSystemLanguage::PH},
    {"vi", NativeSystemLanguage::VN},
    {"ms", NativeSystemLanguage::MaLai},
    {"es", NativeSystemLanguage::ES},
}};

// The pattern is compiled on the first call and the same object serves the later ones.
const LocalizationRegex& CsvFieldRegex() {
  // Explicit captures only; the three alternatives share the name x.
  static const LocalizationRegex regex(kCsvFieldPattern, PCRE2_NO_AUTO_CAPTURE | PCRE2_DUPNAMES);
  return regex;
}

}  // namespace

const char* NativeSystemLanguageName(NativeSystemLanguage language) {
  switch (language) {
    case NativeSystemLanguage::EN: return "EN";
    case NativeSystemLanguage::CN: return "CN";
    case NativeSystemLanguage::JP: return "JP";
    case NativeSystemLanguage::PT: return "PT";
    case NativeSystemLanguage::KR: return "KR";
    case NativeSystemLanguage::ID: return "ID";
    case NativeSystemLanguage::TH: return "TH";
    case NativeSystemLanguage::PH: return "PH";
    case NativeSystemLanguage::VN: return "VN";
    case NativeSystemLanguage::MaLai: return "MaLai";
    case NativeSystemLanguage::ES: return "ES";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "EN";
}

// The parts are searched anywhere in the lowered tag, and the order of kTagParts decides, not the
// position in the tag. For example "pt-BR" becomes "pt-br", matches "pt" and gives PT.
NativeSystemLanguage LanguageLocalizationManager::NativeSystemLanguageOf(std::string_view languageTag) {
  const std::string tag = engine::ToLower(languageTag);
  for (const auto& [part, language] : kTagParts) {
    if (tag.find(part) != std::string::npos) return language;
  }
  return NativeSystemLanguage::EN;
}

NativeSystemLanguage LanguageLocalizationManager::GetNativeSystem() {
  const std::string tag = TovarGames::Utils::GamePlugin::GetLanguage();
  const NativeSystemLanguage language = NativeSystemLanguageOf(tag);
  // The flag is static, so it limits the log line to the first call; the language itself is worked
  // out anew each time.
  if (!isDebugCurrLanuage) {
    isDebugCurrLanuage = true;
    DebugTool::Log("当前原生语言" + tag + ";识别" + NativeSystemLanguageName(language) + " | " +
                   engine::AppInfo::systemLanguage());
  }
  return language;
}

// The pointer refers to an entry of the map and is valid only until the next load, which empties
// it. Null means the key is absent.
const std::string* LanguageLocalizationManager::Find(const std::string& key) {
  if (!m_Loaded) LoadLocalization();
  auto it = localization.find(key);
  return it == localization.end() ? nullptr : &it->second;
}

std::string LanguageLocalizationManager::GetString(const std::string& key) {
  const std::string* text = Find(key);
  return text ? LocalizationReplaceAll(*text, "*", "email") : kNotFound;
}

// A "*" in the text stays as it is here; only the overload without arguments replaces it.
std::string LanguageLocalizationManager::GetString(const std::string& key, const std::string& XXX) {
  const std::string* text = Find(key);
  return text ? LocalizationReplaceAll(*text, "XXX", XXX) : kNotFound;
}

std::string LanguageLocalizationManager::GetString(const std::string& key, const std::string& XXX,
                                                   const std::string& YYY) {
  const std::string* text = Find(key);
  // The second replacement runs on the result of the first: "XXX of YYY" with "3" and "10" becomes
  // "3 of YYY", then "3 of 10".
  return text ? LocalizationReplaceAll(LocalizationReplaceAll(*text, "XXX", XXX), "YYY", YYY) : kNotFound;
}

void LanguageLocalizationManager::LoadLocalization() {
  // Set before the read, so a missing table is not looked for again at every lookup.
  m_Loaded = true;
  const std::optional<std::string> table = engine::Resources::LoadText(kTablePath);
  // Emptied first, or a second load would take every old key for a duplicate and keep the old
  // texts.
  localization = {};
  currentLanguage = static_cast<int>(GetNativeSystem());
  engine::PlayerPrefs::SetInt("currentLanguage", currentLanguage);
  if (!table) {
    engine::Log::Error(std::string("String table ") + kTablePath + " not found");
    return;
  }
  // Column 0 holds the key, so the language number is shifted by one: PT is 3 and reads column 4,
  // which needs a row of at least five fields.
  const std::size_t column = static_cast<std::size_t>(currentLanguage) + 1;
  std::string_view rest = *table;
  // Spreadsheet exports may start with a byte order mark; it is no part of the first key.
  if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    // Without a further line break, end is npos and substr takes the whole remainder, so a last
    // row with no line break is still read.
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    std::vector<std::string> fields = SplitCsvLine(line);
    // The size test comes first and column is at least 1, so fields[0] is never read from an empty
    // list. For a repeated key the first row wins.
    if (fields.size() <= column || localization.contains(fields[0])) {
      DebugTool::Error(fields.empty() ? std::string(line) : fields[0]);
      continue;
    }
    localization.emplace(std::move(fields[0]), std::move(fields[column]));
  }
}

// An empty field between separators still yields an entry, which keeps the columns aligned:
// "key,,text" gives "key", "" and "text".
std::vector<std::string> LanguageLocalizationManager::SplitCsvLine(std::string_view line) {
  return CsvFieldRegex().AllGroupTexts(line, "x");
}

}  // namespace tovar
