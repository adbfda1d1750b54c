// TovarGames::i18n::Lang: the build-time translation table "Lang/<lang>" of the application
// configuration's language ("cn" or "en"), with its font and its list of display names.
//
//   Lang::Instance()          built on first use (the table, the font, the names); Release() drops it
//   translate(key)            the text of key; key itself when the table lacks it
//   LangNames()               the names of "Lang/name/<lang>", or of "Lang/name/en" when that is missing
//   Language()                the language name the table was read for
//   Font()                    the table's font as a font resource path for Text::font; "" when the
//                             table names none or the font file is not packaged (logged)
//   LoadFont(path)            path when a font resource exists there ("Fonts/DejaVuSans"), else ""
//
// File "Lang/<lang>": {"fontPath": "Fonts/...", "items": [{"key": ..., "value": ...}, ...]};
// a repeated key keeps its first text (logged). File "Lang/name/<lang>": {"names": [...]}.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/json_fields.h"

namespace TovarGames::i18n {

struct LocalizationItem {
  std::string key;    // text as the scene carries it
  std::string value;  // its translation

  template <class Self, class F>
  static void Fields(Self& self, F&& field) {
    field("key", self.key);
    field("value", self.value);
  }
  void FromJson(const nlohmann::json& obj) { Config::JsonFields::ReadRecord(obj, *this); }
  nlohmann::json ToJson() const { return Config::JsonFields::WriteRecord(*this); }
};

struct LocalizationData {
  std::string fontPath;                  // font resource of the language
  std::vector<LocalizationItem> items;   // the translations

  template <class Self, class F>
  static void Fields(Self& self, F&& field) {
    field("fontPath", self.fontPath);
    field("items", self.items);
  }
  void FromJson(const nlohmann::json& obj) { Config::JsonFields::ReadRecord(obj, *this); }
  nlohmann::json ToJson() const { return Config::JsonFields::WriteRecord(*this); }
};

struct LangNames {
  std::vector<std::string> names;  // display names

  template <class Self, class F>
  static void Fields(Self& self, F&& field) {
    field("names", self.names);
  }
  void FromJson(const nlohmann::json& obj) { Config::JsonFields::ReadRecord(obj, *this); }
  nlohmann::json ToJson() const { return Config::JsonFields::WriteRecord(*this); }
};

class Lang {
 public:
  std::map<std::string, std::string> localizedText;  // key -> translation

  static Lang* Instance();
  static void Release();

  std::string translate(const std::string& key) const;
  const ::TovarGames::i18n::LangNames& LangNames() const { return _langNames; }
  const std::string& Language() const { return _language; }
  const std::string& Font() const { return m_Font; }

  static std::string LoadFont(const std::string& path);

 private:
  Lang();

  ::TovarGames::i18n::LangNames _langNames;
  std::string _language;
  std::string m_Font;

  static inline std::mutex s_mutex;
  static inline std::unique_ptr<Lang> s_instance;
};

}  // namespace TovarGames::i18n
