/*
 * Pushes a translated string into the Text component beside it, either when the object is enabled
 * or when UpdateText() is called directly.
 */
#include "i18n/localization_text.h"

#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/ui/text.h"
#include "i18n/language_localization_manager.h"
#include "i18n/localization_case.h"

namespace tovar {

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
  // Without a manager the Text keeps its previous string and colour.
  if (!manager) return;
  std::string value = manager->GetString(textID);
  if (randomColor) text->SetColor(colorRange.Evaluate(engine::Random::Range(0.0f, 1.0f)));
  // Runs before the upper-casing below, so the inserted value is upper-cased along with the rest.
  if (!XXX.empty()) value = LocalizationReplaceAll(std::move(value), "XXX", XXX);
  if (capitalized) value = LocalizationToUpper(value);
  text->SetText(std::move(value));
}

}  // namespace tovar
