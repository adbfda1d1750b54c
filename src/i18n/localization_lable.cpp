/*
 * Fills the Text on its object from a label at Start and again after each language change, until
 * disabled or destroyed.
 */
#include "i18n/localization_lable.h"

#include "engine/ui/text.h"
#include "i18n/localization.h"
#include "i18n/localization_case.h"

void LocalizationLable::Start() {
  m_Subscription.Subscribe(Localization::Instance()->OnChangeLanguage, [this] { ApplyLable(); });
  ApplyLable();
}

void LocalizationLable::OnDisable() {
  m_Subscription.Unsubscribe();
}

void LocalizationLable::OnDestroy() {
  OnDisable();
}

void LocalizationLable::ApplyLable() {
  auto* text = gameObject()->GetComponent<engine::Text>();
  if (!text) return;
  // The two characters '\' 'n' become a line break.
  text->SetText(LocalizationReplaceAll(Localization::Instance()->GetLable(key, value, sheetIndex), "\\n", "\n"));
  // Depends on the device, not the label language, and the former size is not restored.
  if (isFontModefy && !Localization::IsChineseSystemLanguage()) text->fontSize = EnFontSize;
}
