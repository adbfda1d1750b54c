// Upper-casing of localised texts and the colour gradient of tovar::LocalizedText.
#include <gtest/gtest.h>

#include <string>

#include "i18n/localization_case.h"
#include "i18n/localization_gradient.h"

namespace {

// Each row compares whole strings, so what must stay unchanged is checked too: digits,
// punctuation, Chinese and Thai. "ß" stays as it is inside "STRAßE", and markup is treated as
// plain text, so the color tag is upper-cased as well. Bytes that are not valid UTF-8 are copied
// through, and the ASCII letter after them is still converted.
TEST(LocalizationToUpper, LettersOfTheTableLanguagesAreUpperCased) {
  struct Case {
    const char* text;
    const char* upper;
  };
  const Case cases[] = {
      {"hello, world 123", "HELLO, WORLD 123"},
      {"¡hola, señor! ¿qué tal?", "¡HOLA, SEÑOR! ¿QUÉ TAL?"},
      {"você ganhou", "VOCÊ GANHOU"},
      {"đường phố ơi ư", "ĐƯỜNG PHỐ ƠI Ư"},
      {"chúc mừng bạn", "CHÚC MỪNG BẠN"},
      {"łódź żółw ÿ", "ŁÓDŹ ŻÓŁW Ÿ"},
      {"straße", "STRAßE"},
      {"привет ёж", "ПРИВЕТ ЁЖ"},
      {"καλημέρα ς", "ΚΑΛΗΜΈΡΑ Σ"},
      {"ｆｕｌｌ", "ＦＵＬＬ"},
      {"恭喜 ยินดีด้วย ok", "恭喜 ยินดีด้วย OK"},
      {"<color=#f2740e>x</color>", "<COLOR=#F2740E>X</COLOR>"},
      {"\xFF" "a\xC3", "\xFF" "A\xC3"},
      {"\xC0\xAF" "b", "\xC0\xAF" "B"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LocalizationToUpper(c.text), c.upper);
  }
}

TEST(ColorGradient, EvaluatesBetweenSortedKeys) {
  const engine::Color red{1, 0, 0, 1};
  const engine::Color blue{0, 0, 1, 0};
  // The keys are given latest first, so the results below hold only if they are put in time order.
  tovar::ColorGradient gradient{{{1.0f, blue}, {0.5f, red}}};
  EXPECT_EQ(gradient.Evaluate(0.0f), red);
  EXPECT_EQ(gradient.Evaluate(-3.0f), red);
  // 0.75 is halfway between the keys at 0.5 and 1.0, so each channel, alpha included, is the mean
  // of 1 and 0.
  EXPECT_EQ(gradient.Evaluate(0.75f), (engine::Color{0.5f, 0, 0.5f, 0.5f}));
  EXPECT_EQ(gradient.Evaluate(1.0f), blue);
  EXPECT_EQ(gradient.Evaluate(7.0f), blue);
  EXPECT_EQ(tovar::ColorGradient{}.Evaluate(0.3f), engine::Color::white());
  // Two keys at one time: a step.
  tovar::ColorGradient step{{{0.0f, red}, {0.5f, red}, {0.5f, blue}, {1.0f, blue}}};
  EXPECT_EQ(step.Evaluate(0.49f), red);
  EXPECT_EQ(step.Evaluate(0.51f), blue);
}

}  // namespace
