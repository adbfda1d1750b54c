/*
 * Fills the Text on its object with the string of textID, each time it is enabled or UpdateText is
 * called.
 */
#include "ui/localization_text.h"

#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/ui/text.h"
#include "ui/language_localization_manager.h"
#include "ui/localization_case.h"

namespace tovar {
namespace {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // An empty pattern matches at every position, so the loop below would never end.
  if (from.empty()) return text;
  std::string::size_type at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    // Skips the inserted text, so a replacement that contains the pattern isn't expanded again.
    at += to.size();
  }
  return text;
}

}  // namespace

void LocalizedText::OnEnable() {
  UpdateText();
}

void LocalizedText::UpdateText() {
  auto* text = gameObject()->GetComponent<engine::Text>();
  if (!text) {
    engine::Log::Warning("LocalizedText " + textID + ": no text on " + gameObject()->name());
    return;
  }
  LanguageLocalizationManager* manager = LanguageLocalizationManager::GetInstance();
  if (!manager) return;
  std::string value = manager->GetString(textID);
  if (randomColor) text->SetColor(colorRange.Evaluate(engine::Random::Range(0.0f, 1.0f)));
  if (!XXX.empty()) value = ReplaceAll(std::move(value), "XXX", XXX);
  // Upper-casing follows the substitution so that the inserted value is capitalised too: "Win XXX
  // coins" with "ten" becomes "WIN TEN COINS".
  if (capitalized) value = LocalizationToUpper(value);
  text->SetText(std::move(value));
}

}  // namespace tovar
