// tovar::LocalizedText: keeps the Text on its object in the red-envelope string table's language.
//
//   textID        the key in the string table "Localization"
//   XXX           replaces every "XXX" of the text when not empty
//   capitalized   the text is upper-cased (LocalizationToUpper)
//   randomColor   the text colour is colorRange at a random point of 0..1
//   OnEnable      UpdateText() every time the object becomes active
//   UpdateText()  text = GetString(textID) ("*" -> "email"), colour, "XXX", upper case, in that order
// Set the fields before the object becomes active: OnEnable applies at once.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "i18n/localization_gradient.h"

namespace tovar {

class LocalizedText : public engine::Behaviour<LocalizedText> {
 public:
  std::string textID;          // string table key
  std::string XXX;             // replacement for "XXX"
  bool capitalized = false;    // upper-case the text
  bool randomColor = false;    // colour from colorRange
  ColorGradient colorRange;    // colours for randomColor

  void OnEnable() override;
  void UpdateText();
};

}  // namespace tovar
