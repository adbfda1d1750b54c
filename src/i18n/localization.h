// Localization: the game's label store. Sheets "Json/LocalizationData<n>" of keyed texts with
// an English, a Chinese and a Spanish column, in the language of the device.
//
//   Localization::Instance()                  created on first use: the device's system language
//                                             picks the language (ResetLanguage)
//   GetLable(key, sheetIndex = 0)             text of key; key itself when the sheet lacks it
//   GetLable(key, obj, sheetIndex)            the text as a format with obj as {0}; key when missing
//   CurrentLanguage()                         the LanguageEnum stored under "Localization_Key" (0 when none)
//   SetLanguage(language, sheetIndex)         (re)loads one sheet in that language
//   ResetLanguage(language)                   stores it, reloads the loaded sheets, tells OnChangeLanguage
//   CheckLanguageSheet(sheetIndex)            loads the sheet in CurrentLanguage() unless loaded
//   ReleaseLanguageSheet(sheetIndex)          forgets a loaded sheet
//   OnChangeLanguage.Add(fn) / Remove(handle) language-change subscribers
//   LanguageFromSystemLanguage(name)          "Chinese"/"ChineseSimplified" -> ChineseSimplified, ...
//   LanguageEnumName(language)                "ChineseSimplified", "ChineseTraditional", "English", "Spanish"
//   IsChineseSystemLanguage()                 the device language is Chinese or simplified Chinese
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/single_instance.h"
#include "i18n/localization_event.h"

enum class LanguageEnum { ChineseSimplified = 0, ChineseTraditional = 1, English = 2, Spanish = 3 };

class Localization : public SingleInstance<Localization> {
 public:
  static constexpr const char* Key = "Localization_Key";

  std::map<int, std::map<std::string, std::string>> languageDic;  // sheet -> key -> text
  LanguageChangeEvent OnChangeLanguage;                           // told after a language change

  Localization();

  std::string GetLable(const std::string& key, int sheetIndex = 0);
  std::string GetLable(const std::string& key, std::string_view obj, int sheetIndex);
  LanguageEnum CurrentLanguage() const;
  void SetLanguage(LanguageEnum systemLanguage, int sheetIndex);
  void ResetLanguage(LanguageEnum systemLanguage);
  void CheckLanguageSheet(int sheetIndex);
  void ReleaseLanguageSheet(int sheetIndex);

  static LanguageEnum LanguageFromSystemLanguage(std::string_view systemLanguage);
  static const char* LanguageEnumName(LanguageEnum language);
  static bool IsChineseSystemLanguage();
};
