/*
 * Writes the lable of a key into the Text on its object, at Start and again on each language
 * change while subscribed.
 */
#include "ui/localization_lable.h"

#include "engine/ui/text.h"
#include "ui/localization.h"

namespace {

// The two characters '\' 'n' become a line break.
std::string WithLineBreaks(std::string text) {
  std::string::size_type at = 0;
  while ((at = text.find("\\n", at)) != std::string::npos) {
    text.replace(at, 2, "\n");
    // Steps past the inserted break, one character long where the escape had two.
    at += 1;
  }
  return text;
}

}  // namespace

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
  text->SetText(WithLineBreaks(Localization::Instance()->GetLable(key, value, sheetIndex)));
  // The size depends on the system language, not the chosen one; on a Chinese system the text
  // keeps its own size.
  if (isFontModefy && !Localization::IsChineseSystemLanguage()) text->fontSize = EnFontSize;
}
