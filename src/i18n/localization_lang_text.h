// TovarGames::i18n::LangText: translates the Text on its object through Lang when created.
//
//   langConfigs            per-language adjustments; the first entry whose langName is Lang's
//                          language applies: bestFit (the Text's resizeTextForBestFit), fontSize
//                          (0 = keep), height (0 = keep; the rectangle's width is kept)
//   defaultFont            class-wide font for every LangText; outside "cn" the packaged font "new"
//                          is loaded into it by the first LangText when it is not set
//   Awake                  text = Lang::translate(text), then the font and the adjustments
//   text                   the Text found on the object (nullptr: nothing is done, logged)
//   bestFit()              the best-fit choice of the applied entry (false when none applied)
// Set langConfigs before the object becomes active: Awake applies at once.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {
class Text;
}

namespace TovarGames::i18n {

struct LangTextConfig {
  std::string langName;  // "cn", "en", ...
  bool bestFit = false;  // shrink the text to fit its rectangle
  int fontSize = 0;      // 0 = keep the size
  int height = 0;        // 0 = keep the rectangle's height
};

class LangText : public engine::Behaviour<LangText> {
 public:
  static constexpr const char* kDefaultFontPath = "new";
  static inline std::string defaultFont;  // "" = not set

  engine::Text* text = nullptr;              // found on Awake
  std::vector<LangTextConfig> langConfigs;   // per-language adjustments

  void Awake() override;
  void RemapReferences(const engine::CloneMap& map) override;
  bool bestFit() const { return m_BestFit; }

 private:
  bool m_BestFit = false;
};

}  // namespace TovarGames::i18n
