/*
 * Serves label texts from numbered sheets, each read from JSON when first asked for and then kept
 * in languageDic. A lookup goes through CheckLanguageSheet, which has SetLanguage fill an absent
 * sheet in the language stored in PlayerPrefs. ResetLanguage stores the new language, refills the
 * loaded sheets and tells the subscribers last, so that they already read new texts.
 */
#include "i18n/localization.h"

#include <optional>
#include <vector>

#include "core/composite_format.h"
#include "core/debug_tool.h"
#include "core/read_json.h"
#include "engine/app/app_info.h"
#include "engine/log/log.h"
#include "engine/store/player_prefs.h"
#include "i18n/localization_data.h"

namespace {

constexpr const char* kSheetName = "LocalizationData";

// Both Chinese variants share the Zh column. The result refers into row, so it must not outlive
// it.
const std::string& Column(const LocalizationData& row, LanguageEnum language) {
  switch (language) {
    case LanguageEnum::ChineseSimplified:
    case LanguageEnum::ChineseTraditional:
      return row.Zh;
    case LanguageEnum::Spanish:
      return row.Es;
    case LanguageEnum::English:
      break;
  }
  return row.En;
}

}  // namespace

// No sheet is loaded and nobody has subscribed yet, so this call only stores the language.
Localization::Localization() {
  // The device decides anew at every launch; the stored key only carries it to CurrentLanguage.
  ResetLanguage(LanguageFromSystemLanguage(engine::AppInfo::systemLanguage()));
}

std::string Localization::GetLable(const std::string& key, int sheetIndex) {
  CheckLanguageSheet(sheetIndex);
  const auto& sheet = languageDic[sheetIndex];
  auto it = sheet.find(key);
  return it == sheet.end() ? key : it->second;
}

std::string Localization::GetLable(const std::string& key, std::string_view obj, int sheetIndex) {
  CheckLanguageSheet(sheetIndex);
  const auto& sheet = languageDic[sheetIndex];
  auto it = sheet.find(key);
  if (it == sheet.end()) return key;
  return TovarGames::Config::FormatComposite(it->second, {std::string(obj)});
}

LanguageEnum Localization::CurrentLanguage() const {
  const int stored = engine::PlayerPrefs::GetInt(Key, 0);
  // Nothing stored reads as 0, ChineseSimplified, while a number outside 0..3, such as 4, gives
  // English. The check relies on Spanish being the last enumerator.
  if (stored < 0 || stored > static_cast<int>(LanguageEnum::Spanish)) return LanguageEnum::English;
  return static_cast<LanguageEnum>(stored);
}

void Localization::SetLanguage(LanguageEnum systemLanguage, int sheetIndex) {
  auto& sheet = languageDic[sheetIndex];
  // The entry exists and is emptied before the file is read. If the file is missing, the sheet
  // still counts as loaded and lookups return their keys until it is set again or released.
  sheet = {};
  const std::string name = kSheetName + std::to_string(sheetIndex);
  std::optional<LocalizationDataJson> table = ReadJson::GetT<LocalizationDataJson>(name);
  if (!table) {
    engine::Log::Error("Localization sheet Json/" + name + " not found");
    return;
  }
  if (!table->Data) return;
  for (const LocalizationData& row : *table->Data) {
    // emplace does not overwrite, so the first row of a repeated key wins.
    if (!sheet.emplace(row.Key, Column(row, systemLanguage)).second) {
      DebugTool::Error("Localization Same Key : " + row.Key);
    }
  }
}

void Localization::ResetLanguage(LanguageEnum systemLanguage) {
  engine::PlayerPrefs::SetInt(Key, static_cast<int>(systemLanguage));
  std::vector<int> loaded;
  // Only sheets already in use are reloaded; the others pick up the stored language on their first
  // lookup.
  for (const auto& [index, sheet] : languageDic) loaded.push_back(index);
  for (int index : loaded) SetLanguage(systemLanguage, index);
  OnChangeLanguage.Invoke();
}

void Localization::CheckLanguageSheet(int sheetIndex) {
  if (!languageDic.contains(sheetIndex)) SetLanguage(CurrentLanguage(), sheetIndex);
}

void Localization::ReleaseLanguageSheet(int sheetIndex) {
  languageDic.erase(sheetIndex);
}

LanguageEnum Localization::LanguageFromSystemLanguage(std::string_view systemLanguage) {
  if (systemLanguage == "Chinese" || systemLanguage == "ChineseSimplified") return LanguageEnum::ChineseSimplified;
  if (systemLanguage == "ChineseTraditional") return LanguageEnum::ChineseTraditional;
  if (systemLanguage == "Spanish") return LanguageEnum::Spanish;
  return LanguageEnum::English;
}

const char* Localization::LanguageEnumName(LanguageEnum language) {
  switch (language) {
    case LanguageEnum::ChineseSimplified:
      return "ChineseSimplified";
    case LanguageEnum::ChineseTraditional:
      return "ChineseTraditional";
    case LanguageEnum::Spanish:
      return "Spanish";
    case LanguageEnum::English:
      break;
  }
  return "English";
}

// Asks the device, not the stored language; a device reporting "ChineseTraditional" gives false.
bool Localization::IsChineseSystemLanguage() {
  return LanguageFromSystemLanguage(engine::AppInfo::systemLanguage()) == LanguageEnum::ChineseSimplified;
}
