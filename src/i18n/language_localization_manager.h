// tovar::LanguageLocalizationManager: the red-envelope string table "Localization" (CSV, a key
// column and one column per NativeSystemLanguage), in the language of the host's locale.
//
//   LanguageLocalizationManager::GetInstance()   copied from the template "LanguageLocalizationManager"
//                                                (RegisterLocalizationTemplates) on first use
//   GetNativeSystem()                            the host language (GamePlugin::GetLanguage): the first
//                                                of "cn" EN, "jp" EN, "pt" PT, "kr" EN, "in" ID, "th" TH,
//                                                "fil" PH, "vi" VN, "ms" MaLai, "es" ES it contains
//                                                (any case); EN otherwise. Logs once per run.
//   NativeSystemLanguageOf(tag)                  the same rule for a given tag, without the log
//   GetString(key)                               text with every "*" as "email"; "String not found!"
//   GetString(key, XXX)                          text with every "XXX" replaced
//   GetString(key, XXX, YYY)                     "XXX", then "YYY" replaced
//   GetCurrentLanguage()                         currentLanguage
//   LoadLocalization()                           reads the table (the first GetString does)
//   SplitCsvLine(line)                           the fields of one table row
//   NativeSystemLanguageName(language)           "EN", "CN", ..., "MaLai", "ES"
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/global_object.h"

namespace tovar {

enum class NativeSystemLanguage { EN = 0, CN = 1, JP = 2, PT = 3, KR = 4, ID = 5, TH = 6, PH = 7, VN = 8, MaLai = 9, ES = 10 };

const char* NativeSystemLanguageName(NativeSystemLanguage language);

class LanguageLocalizationManager : public GlobalObject<LanguageLocalizationManager> {
 public:
  static constexpr const char* kTablePath = "Localization";
  static constexpr const char* kNotFound = "String not found!";

  std::map<std::string, std::string> localization;  // key -> text in the chosen language
  int currentLanguage = 0;                          // the chosen NativeSystemLanguage
  static inline bool isDebugCurrLanuage = false;    // the language line has been logged

  static NativeSystemLanguage GetNativeSystem();
  static NativeSystemLanguage NativeSystemLanguageOf(std::string_view languageTag);

  std::string GetString(const std::string& key);
  std::string GetString(const std::string& key, const std::string& XXX);
  std::string GetString(const std::string& key, const std::string& XXX, const std::string& YYY);
  int GetCurrentLanguage() const { return currentLanguage; }

  void LoadLocalization();
  static std::vector<std::string> SplitCsvLine(std::string_view line);

 private:
  const std::string* Find(const std::string& key);  // loads the table on first use

  bool m_Loaded = false;
};

}  // namespace tovar
