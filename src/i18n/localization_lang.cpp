/*
 * Reads the translation table, font path and display names of the configured language once, when
 * Instance first builds the object, and answers lookups from memory. Instance and Release share a
 * mutex, but a pointer from Instance is valid only until Release.
 */
#include "i18n/localization_lang.h"

#include <optional>

#include "config/app_config.h"
#include "core/read_json.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"

namespace TovarGames::i18n {
namespace {

constexpr const char* kLangFolder = "Lang/";
constexpr const char* kNamesFolder = "Lang/name/";
constexpr const char* kDefaultNames = "en";

}  // namespace

Lang* Lang::Instance() {
  std::lock_guard lock(s_mutex);
  // The constructor runs under the lock, so nothing it calls may call Instance: the mutex is not
  // recursive.
  if (!s_instance) s_instance.reset(new Lang());
  return s_instance.get();
}

void Lang::Release() {
  std::lock_guard lock(s_mutex);
  s_instance.reset();
}

Lang::Lang() : _language(Config::AppConfig::lang()) {
  const std::string tablePath = kLangFolder + _language;
  std::optional<LocalizationData> table = ReadJson::GetAt<LocalizationData>(tablePath);
  if (!table) {
    engine::Log::Error("Lang: the translation table " + tablePath + " is missing");
  } else {
    for (const LocalizationItem& item : table->items) {
      if (!localizedText.emplace(item.key, item.value).second) {
        engine::Log::Error("Lang: " + tablePath + " lists the key \"" + item.key + "\" twice; the first text is kept");
      }
    }
    if (!table->fontPath.empty()) {
      m_Font = LoadFont(table->fontPath);
      if (m_Font.empty()) engine::Log::Error("Lang: the font " + table->fontPath + " of " + tablePath + " is missing");
    }
  }

  // Inside the class, LangNames alone means the member function, so the struct needs its qualified
  // name.
  std::optional<::TovarGames::i18n::LangNames> names =
      ReadJson::GetAt<::TovarGames::i18n::LangNames>(kNamesFolder + _language);
  // If the default list is missing too, the names stay empty.
  if (!names) names = ReadJson::GetAt<::TovarGames::i18n::LangNames>(std::string(kNamesFolder) + kDefaultNames);
  if (names) _langNames = std::move(*names);
}

std::string Lang::translate(const std::string& key) const {
  auto it = localizedText.find(key);
  return it == localizedText.end() ? key : it->second;
}

std::string Lang::LoadFont(const std::string& path) {
  // The extensions serve only the search; the path is returned without one.
  return engine::Resources::Find(path, {".ttf", ".otf", ".ttc"}).empty() ? std::string() : path;
}

}  // namespace TovarGames::i18n
