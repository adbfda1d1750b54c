/*
 * Uses the text already on the object as the key, replaces it with the translation, then applies
 * the font and the settings for the language.
 */
#include "i18n/localization_lang_text.h"

#include "engine/log/log.h"
#include "engine/ui/text.h"
#include "i18n/localization_lang.h"

namespace TovarGames::i18n {

void LangText::Awake() {
  Lang* lang = Lang::Instance();
  // The font is shared by the whole class; after a failed load it stays empty and the next
  // LangText tries again.
  if (defaultFont.empty() && lang->Language() != "cn") {
    defaultFont = Lang::LoadFont(kDefaultFontPath);
    if (defaultFont.empty()) engine::Log::Warning(std::string("LangText: the font \"") + kDefaultFontPath + "\" is missing");
  }
  text = gameObject()->GetComponent<engine::Text>();
  if (!text) {
    engine::Log::Warning("LangText: no text on " + gameObject()->name());
    return;
  }
  text->SetText(lang->translate(text->text()));
  if (!defaultFont.empty()) text->font = defaultFont;
  for (const LangTextConfig& config : langConfigs) {
    if (config.langName != lang->Language()) continue;
    m_BestFit = config.bestFit;
    text->resizeTextForBestFit = config.bestFit;
    if (config.fontSize != 0) text->fontSize = config.fontSize;
    if (config.height != 0) transform().sizeDelta.y = static_cast<float>(config.height);
    break;
  }
}

void LangText::RemapReferences(const engine::CloneMap& map) {
  // A copied component would otherwise keep pointing at the Text of its source object.
  text = map.Map(text);
}

}  // namespace TovarGames::i18n
