// The localised scene components through real headless frames: labels, pictures, string-table
// texts and build-time texts follow their language, and the frames show it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/runtime.h"
#include "engine/host/desktop_host.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_renderer.h"
#include "engine/ui/text.h"
#include "i18n/localisation_test_env.h"
#include "i18n/localization_image.h"
#include "i18n/localization_lable.h"
#include "i18n/localization_templates.h"
#include "i18n/localization_text.h"
#include "scenes/ui_builder.h"
#include "support/engine_fixture.h"

namespace localisation_test {
namespace {

using testing_support::HeadlessGame;

constexpr const char* kScene = "Test/Localisation";

// Sum of the pixels in a band of screen rows (bottom-left origin), a cheap picture signature.
std::uint64_t BandSignature(engine::Renderer& renderer, int fromY, int toY) {
  const engine::ImageRGBA screen = renderer.ReadScreen();
  std::uint64_t sum = 0;
  for (int y = fromY; y < toY; ++y) {
    // The image stores its top row first while callers count from the bottom, so y is flipped:
    // with 800 rows, y 330 is row 469.
    const int row = screen.height - 1 - y;
    for (int x = 0; x < screen.width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(row) * screen.width + x) * 4;
      sum = sum * 31 + screen.rgba[at] + 3u * screen.rgba[at + 1] + 7u * screen.rgba[at + 2];
    }
  }
  return sum;
}

// Compares the three colour channels separately and ignores alpha. The limit is inclusive: with
// the default of 8, a red of 212 matches 220 and 211 does not.
bool Near(engine::Pixel p, int r, int g, int b, int tolerance = 8) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

// A headless game on the fixture assets, with the desktop host; the scene is built by build().
class LocalisedScene : public ::testing::Test {
 protected:
  // The device starts as German, for which the localisation falls back to English. Tests that need
  // another device replace device_ before calling Start, because the singletons choose their
  // language when they are created.
  void SetUp() override {
    oldRoot_ = engine::Resources::Root();
    ResetLocalisationState();
    device_.emplace("KESTREL_LANGUAGE", "German");
  }
  // The host was built on the game's runtime, so it is destroyed before the game. The asset root
  // is put back last, and the environment variable returns to its old value when device_ is
  // destroyed with the fixture.
  void TearDown() override {
    ResetLocalisationState();
    engine::Resources::ClearTemplates();
    host_.reset();
    game_.reset();
    engine::Resources::SetRoot(oldRoot_);
  }

  // The order matters: the host needs the game's runtime, and the asset root, host language and
  // templates must be in place before Load builds the scene, whose components read them.
  void Start(std::function<void()> build, const std::string& hostLanguage = "en_US") {
    game_ = std::make_unique<HeadlessGame>();
    engine::Resources::SetRoot(FixtureAssets());
    host_ = std::make_unique<engine::DesktopHost>(game_->runtime(), engine::DesktopHostOptions{.dataDir = game_->dataDir()});
    host_->settings().language = hostLanguage;
    RegisterLocalizationTemplates();
    engine::SceneManager::Register(kScene, std::move(build));
    game_->Load(kScene);
  }

  // An inactive object below parent; components are configured before it becomes active.
  static engine::GameObject* Inactive(engine::GameObject* obj) {
    obj->SetActive(false);
    return obj;
  }

  HeadlessGame& game() { return *game_; }
  engine::Renderer& renderer() { return game_->engine().renderer(); }

  // Open to the tests, which reset it and emplace a new value. Resetting first restores the
  // original variable, so the new ScopedEnv remembers that one and not "German".
  std::optional<ScopedEnv> device_;

 private:
  std::string oldRoot_;
  std::unique_ptr<HeadlessGame> game_;
  std::unique_ptr<engine::DesktopHost> host_;
};

// Gives null both when the object is not found and when it has no Text, so a test that goes on to
// use the pointer relies on the path being right.
engine::Text* FindText(const char* path) {
  engine::GameObject* obj = engine::Find(path);
  return obj ? obj->GetComponent<engine::Text>() : nullptr;
}

TEST_F(LocalisedScene, LabelFollowsTheLanguageUntilItsObjectIsDisabled) {
  Start([] {
    engine::GameObject* canvas = scenes::MakeCanvas("Canvas", {640, 1136});
    engine::Text* text = scenes::MakeText(canvas, "Title", "", 40, engine::Color::white(), {0, 0, 0}, {600, 200});
    engine::GameObject* obj = Inactive(text->gameObject());
    auto* label = obj->AddComponent<LocalizationLable>();
    label->key = "TWOLINES";
    // Lets the label replace the font size of the scene: the 40 given to MakeText becomes 57 on
    // this device.
    label->isFontModefy = true;
    obj->SetActive(true);
    engine::Text* coins = scenes::MakeText(canvas, "Coins", "", 40, engine::Color::white(), {0, 400, 0}, {600, 100});
    auto* coinLabel = Inactive(coins->gameObject())->AddComponent<LocalizationLable>();
    coinLabel->key = "COINS";
    // The value is inserted into the translated text, giving "25 coins" in English and "25金币" in
    // Chinese.
    coinLabel->value = "25";
    coins->gameObject()->SetActive(true);
  });
  engine::Text* title = FindText("Canvas/Title");
  ASSERT_NE(title, nullptr);
  // The label applies when it starts, in the first frame.
  EXPECT_EQ(title->text(), "");
  game().Frames(2);
  EXPECT_EQ(title->text(), "first\nsecond");
  EXPECT_EQ(title->fontSize, 57);
  EXPECT_EQ(FindText("Canvas/Coins")->text(), "25 coins");
  // The text band of the screen (canvas y -100..100 around the centre row 400).
  const std::uint64_t english = BandSignature(renderer(), 330, 470);

  Localization::Instance()->ResetLanguage(LanguageEnum::ChineseSimplified);
  game().Frames(1);
  EXPECT_EQ(title->text(), "第一\n第二");
  EXPECT_EQ(FindText("Canvas/Coins")->text(), "25金币");
  // Outside Chinese devices the font stays at EnFontSize.
  EXPECT_EQ(title->fontSize, 57);
  const std::uint64_t chinese = BandSignature(renderer(), 330, 470);
  EXPECT_NE(chinese, english);

  // Disabled, the label unsubscribes; active again, it does not subscribe anew.
  title->gameObject()->SetActive(false);
  Localization::Instance()->ResetLanguage(LanguageEnum::Spanish);
  title->gameObject()->SetActive(true);
  game().Frames(1);
  Localization::Instance()->ResetLanguage(LanguageEnum::English);
  game().Frames(1);
  // Two changes have passed, Spanish while disabled and English after enabling, and neither
  // reached the label. It keeps the last text it applied.
  EXPECT_EQ(title->text(), "第一\n第二");
  // Equal to the Chinese picture although Coins has changed to English meanwhile, since only the
  // title lies inside the band.
  EXPECT_EQ(BandSignature(renderer(), 330, 470), chinese);
  EXPECT_EQ(FindText("Canvas/Coins")->text(), "25 coins");
}

TEST_F(LocalisedScene, ChineseDeviceKeepsTheSceneFontSize) {
  // Has to happen before Start, as the label compares against the device language once the scene
  // runs.
  device_.reset();
  device_.emplace("KESTREL_LANGUAGE", "zh_CN");
  Start([] {
    engine::GameObject* canvas = scenes::MakeCanvas("Canvas", {640, 1136});
    engine::Text* text = scenes::MakeText(canvas, "Title", "", 40, engine::Color::white(), {0, 0, 0}, {600, 200});
    auto* label = Inactive(text->gameObject())->AddComponent<LocalizationLable>();
    label->key = "TITLE";
    label->isFontModefy = true;
    text->gameObject()->SetActive(true);
  });
  game().Frames(2);
  engine::Text* title = FindText("Canvas/Title");
  EXPECT_EQ(title->text(), "标题");
  // The counterpart of the 57 in the previous test: isFontModefy is set here too, but on a Chinese
  // device the scene's 40 is kept.
  EXPECT_EQ(title->fontSize, 40);
}

TEST_F(LocalisedScene, PicturesFollowTheLanguageAndShowOnScreen) {
  Start([] {
    engine::GameObject* canvas = scenes::MakeCanvas("Canvas", {640, 1136});
    engine::Image* image = scenes::MakeImage(canvas, "Flag", {0, 300, 0}, {200, 200}, engine::Color::white());
    auto* localized = Inactive(image->gameObject())->AddComponent<LocalizationImage>();
    // The path is left unset here, while the world object below names its folder. The language
    // name is appended to spriteName, so "flag" becomes "flag_English".
    localized->spriteName = "flag";
    image->gameObject()->SetActive(true);

    engine::GameObject* world = Inactive(engine::CreateObject("WorldFlag"));
    world->transform.localPosition = {0, -3.5f, 0};
    world->transform.localScale = {10, 10, 1};
    world->AddComponent<engine::SpriteRenderer>();
    auto* sprite = world->AddComponent<LocalizationSpriteRenderer>();
    sprite->path = "Flags";
    sprite->spriteName = "flag";
    world->SetActive(true);
  });
  engine::Image* image = engine::Find("Canvas/Flag")->GetComponent<engine::Image>();
  engine::SpriteRenderer* world = engine::Find("WorldFlag")->GetComponent<engine::SpriteRenderer>();
  game().Frames(2);
  // A German device reads English: an empty path means the folder UI.
  ASSERT_NE(image->sprite(), nullptr);
  EXPECT_EQ(image->sprite()->path(), "UI/flag_English");
  ASSERT_NE(world->sprite(), nullptr);
  EXPECT_EQ(world->sprite()->path(), "Flags/flag_English");
  // Canvas y 300 is 300 * 450 / 640, about 211 pixels above the centre row 400, hence row 611.
  // Column 225 is the middle of the screen.
  EXPECT_TRUE(Near(renderer().ReadPixel(225, 611), 220, 30, 40));
  // The world flag lies 3.5 units below the centre. At 80 pixels per unit that is 280 rows, so its
  // middle is at row 120. The two folders hold different colours, so a mixed-up path would show.
  EXPECT_TRUE(Near(renderer().ReadPixel(225, 120), 30, 60, 220));

  Localization::Instance()->ResetLanguage(LanguageEnum::Spanish);
  game().Frames(1);
  EXPECT_EQ(image->sprite()->path(), "UI/flag_Spanish");
  EXPECT_TRUE(Near(renderer().ReadPixel(225, 611), 250, 200, 0));
  EXPECT_TRUE(Near(renderer().ReadPixel(225, 120), 30, 200, 60));

  // No picture for the language: no sprite (the image shows its plain colour).
  Localization::Instance()->ResetLanguage(LanguageEnum::ChineseTraditional);
  game().Frames(1);
  EXPECT_EQ(image->sprite(), nullptr);
  EXPECT_EQ(world->sprite(), nullptr);
  // The image was created white, and without a sprite that colour fills its rectangle.
  EXPECT_TRUE(Near(renderer().ReadPixel(225, 611), 255, 255, 255));

  // Inactive pictures miss the change and catch up when they become active again.
  image->gameObject()->SetActive(false);
  Localization::Instance()->ResetLanguage(LanguageEnum::English);
  // No frame has run since ResetLanguage. The active world flag already has its new sprite, so the
  // change is applied inside the call, while the inactive image still has none.
  EXPECT_EQ(image->sprite(), nullptr);
  EXPECT_EQ(world->sprite()->path(), "Flags/flag_English");
  // Unlike LocalizationLable, which stays deaf after being disabled, the picture takes the current
  // language when it is enabled.
  image->gameObject()->SetActive(true);
  game().Frames(1);
  EXPECT_EQ(image->sprite()->path(), "UI/flag_English");
  EXPECT_TRUE(Near(renderer().ReadPixel(225, 611), 220, 30, 40));
}

// The host reports pt_BR while the device is still German, so a Portuguese text can only come from
// the host language.
TEST_F(LocalisedScene, StringTableTextsUseTheHostLanguage) {
  Start(
      [] {
        engine::GameObject* canvas = scenes::MakeCanvas("Canvas", {640, 1136});
        engine::Text* mail = scenes::MakeText(canvas, "Mail", "", 40, engine::Color::white(), {0, 0, 0}, {600, 100});
        Inactive(mail->gameObject())->AddComponent<tovar::LocalizedText>()->textID = "MAIL";
        mail->gameObject()->SetActive(true);

        engine::Text* hello = scenes::MakeText(canvas, "Hello", "", 40, engine::Color::white(), {0, 200, 0}, {600, 100});
        auto* greeting = Inactive(hello->gameObject())->AddComponent<tovar::LocalizedText>();
        greeting->textID = "HELLO";
        greeting->XXX = "ana";
        greeting->capitalized = true;
        greeting->randomColor = true;
        const engine::Color red{1, 0, 0, 1};
        // Both ends of the range are the same red, so whatever position the random colour is taken
        // from, the result is known.
        greeting->colorRange.keys = {{0.0f, red}, {1.0f, red}};
        // Shown later: the text is set when the object becomes active.
      },
      "pt_BR");
  game().Frames(2);
  EXPECT_EQ(FindText("Canvas/Mail")->text(), "Correio email");

  // Hello is still inactive, so it is looked up through its parent, and its Text is still empty.
  engine::GameObject* hello = engine::Find("Canvas")->Find("Hello");
  ASSERT_NE(hello, nullptr);
  EXPECT_EQ(hello->GetComponent<engine::Text>()->text(), "");
  hello->SetActive(true);
  game().Frames(1);
  engine::Text* text = hello->GetComponent<engine::Text>();
  // The table text "Olá, XXX" has its XXX replaced by "ana", and the capitals cover both the
  // translation and the inserted name, accented letters included.
  EXPECT_EQ(text->text(), "OLÁ, ANA");
  EXPECT_EQ(text->color(), (engine::Color{1, 0, 0, 1}));
  // Red glyphs in the greeting's band (canvas y 200 -> screen rows around 540).
  int red = 0;
  for (int x = 0; x < 450; ++x)
    for (int y = 510; y < 575; ++y)
      if (Near(renderer().ReadPixel(x, y), 255, 0, 0, 40)) ++red;
  EXPECT_GT(red, 50);

  auto* greeting = hello->GetComponent<tovar::LocalizedText>();
  greeting->XXX = "";
  greeting->capitalized = false;
  // Changing the fields of an active component is followed by an explicit UpdateText. With an
  // empty XXX the placeholder stays in the text.
  greeting->UpdateText();
  EXPECT_EQ(text->text(), "Olá, XXX");
}

TEST_F(LocalisedScene, BuildTimeTextsTranslateWhenCreated) {
  device_.reset();
  device_.emplace("KESTREL_LANGUAGE", "Chinese");
  Start([] {
    engine::GameObject* canvas = scenes::MakeCanvas("Canvas", {640, 1136});
    engine::Text* score = scenes::MakeText(canvas, "Score", "Score", 40, engine::Color::white(), {0, 0, 0}, {300, 100});
    score->font = "Fonts/Latin";
    auto* langText = Inactive(score->gameObject())->AddComponent<TovarGames::i18n::LangText>();
    // The first entry for the current language wins. For "cn" that is the second one: best fit on,
    // font size 30, height 80. The entry with 99 comes too late, and "en" does not match.
    langText->langConfigs = {{"en", false, 20, 10}, {"cn", true, 30, 80}, {"cn", false, 99, 99}};
    score->gameObject()->SetActive(true);
    engine::Text* other = scenes::MakeText(canvas, "Other", "Not in the table", 40, engine::Color::white(),
                                           {0, 200, 0}, {300, 100});
    // Added without configs and with a text the table lacks, so the component must leave the text
    // alone.
    other->gameObject()->AddComponent<TovarGames::i18n::LangText>();
  });
  game().Frames(2);
  engine::Text* score = FindText("Canvas/Score");
  EXPECT_EQ(score->text(), "分数");
  // In "cn" no default font is loaded: the scene's font stays.
  EXPECT_EQ(score->font, "Fonts/Latin");
  EXPECT_TRUE(TovarGames::i18n::LangText::defaultFont.empty());
  EXPECT_EQ(score->fontSize, 30);
  // Only the height is taken from the config; the width of 300 comes from the scene.
  EXPECT_EQ(score->transform().sizeDelta, (engine::Vec2{300, 80}));
  EXPECT_TRUE(score->gameObject()->GetComponent<TovarGames::i18n::LangText>()->bestFit());
  EXPECT_TRUE(score->resizeTextForBestFit);
  EXPECT_EQ(FindText("Canvas/Other")->text(), "Not in the table");
  // The Chinese glyphs are drawn (from the CJK fallback of the Latin font).
  EXPECT_NE(BandSignature(renderer(), 370, 430), 0u);
  // Counts nearly white pixels, at least 195 in all three channels, around the centre row 400.
  // This shows readable glyphs, where the signature above only shows that the band is not black.
  int lit = 0;
  for (int x = 0; x < 450; ++x)
    for (int y = 370; y < 430; ++y)
      if (Near(renderer().ReadPixel(x, y), 255, 255, 255, 60)) ++lit;
  EXPECT_GT(lit, 40);
}

TEST_F(LocalisedScene, BuildTimeTextsOutsideChineseUseTheDefaultFont) {
  Start([] {
    engine::GameObject* canvas = scenes::MakeCanvas("Canvas", {640, 1136});
    engine::Text* best = scenes::MakeText(canvas, "Best", "Best", 40, engine::Color::white(), {0, 0, 0}, {300, 100});
    auto* langText = Inactive(best->gameObject())->AddComponent<TovarGames::i18n::LangText>();
    // The "cn" entry comes first but does not match the German device, which uses "en". There a
    // font size of 0 means keeping the scene's 40, while the height of 120 is applied.
    langText->langConfigs = {{"cn", true, 30, 80}, {"en", false, 0, 120}};
    best->gameObject()->SetActive(true);
  });
  game().Frames(2);
  engine::Text* best = FindText("Canvas/Best");
  EXPECT_EQ(best->text(), "Best");
  EXPECT_EQ(TovarGames::i18n::LangText::defaultFont, "new");
  // The scene sets no font of its own in this test, and outside "cn" the component assigns the
  // shared default font. ResetLocalisationState clears that static value, so it does not reach the
  // next test.
  EXPECT_EQ(best->font, "new");
  EXPECT_EQ(best->fontSize, 40);
  EXPECT_EQ(best->transform().sizeDelta, (engine::Vec2{300, 120}));
  EXPECT_FALSE(best->gameObject()->GetComponent<TovarGames::i18n::LangText>()->bestFit());
  EXPECT_FALSE(best->resizeTextForBestFit);
  int lit = 0;
  for (int x = 0; x < 450; ++x)
    for (int y = 370; y < 430; ++y)
      if (Near(renderer().ReadPixel(x, y), 255, 255, 255, 60)) ++lit;
  // Proves that the default font really draws glyphs, which the font name alone would not show.
  EXPECT_GT(lit, 40);
}

}  // namespace
}  // namespace localisation_test
