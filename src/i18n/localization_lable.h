// LocalizationLable: keeps the Text on its object in the label language.
//
//   key, value, sheetIndex    the label, the argument for its {0}, the sheet (0)
//   isFontModefy, EnFontSize  outside Chinese devices the font size becomes EnFontSize (57)
//   Start                     subscribes to Localization::OnChangeLanguage and applies the label
//   OnDisable / OnDestroy     unsubscribe (becoming active again does not subscribe again)
//   ApplyLable()              text = GetLable(key, value, sheetIndex), each "\n" pair a line break
#pragma once

#include <string>

#include "engine/core/object.h"
#include "i18n/localization_event.h"

class LocalizationLable : public engine::Behaviour<LocalizationLable> {
 public:
  std::string key;            // label key
  std::string value;          // argument {0} of the label's format
  int sheetIndex = 0;         // sheet of the label
  bool isFontModefy = false;  // resize the font outside Chinese
  int EnFontSize = 57;        // font size outside Chinese


  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void ApplyLable();

 private:
  LanguageSubscription m_Subscription;
};
