// TovarGames::i18n::Lang: the build-time table of the configured language, its font and names.
#include <filesystem>
#include <map>
#include <set>

#include "i18n/localisation_test_env.h"

namespace localisation_test {
namespace {

using TovarGames::i18n::Lang;
using LangTest = LocalisationTest;

// "Best" maps to "Top", so a real translation can be told from the fallback, which returns the
// key. "Score" cannot show this, as its text equals its key.
constexpr const char* kEnglish = R"({"fontPath": "Fonts/Plain", "items": [
  {"key": "Score", "value": "Score"}, {"key": "Best", "value": "Top"}
]})";
constexpr const char* kChinese = R"({"fontPath": "Fonts/Han", "items": [
  {"key": "Score", "value": "分数"}, {"key": "Best", "value": "最高分"}, {"key": "Score", "value": "得分"}
]})";

// Holds a complete English set and a Chinese set without a names file. Tests add or delete single
// files to reach the case they need, before the Lang instance concerned is created.
class LangTableTest : public LangTest {
 protected:
  void SetUp() override {
    LangTest::SetUp();
    WriteAsset("Lang/en.json", kEnglish);
    WriteAsset("Lang/cn.json", kChinese);
    // The font paths in the tables carry no extension: "Fonts/Plain" is found as .ttf and
    // "Fonts/Han" as .ttc. The content is a dummy, enough for Lang to report the path.
    WriteAsset("Fonts/Plain.ttf", "font");
    WriteAsset("Fonts/Han.ttc", "font");
    WriteAsset("Lang/name/en.json", R"({"names": ["Ana", "Ben"]})");
  }
};

TEST_F(LangTableTest, ConfiguredLanguagePicksTableFontAndNames) {
  struct Case {
    const char* device;
    const char* language;
    const char* best;
    const char* font;
  };
  const Case cases[] = {
      {"German", "en", "Top", "Fonts/Plain"},
      {"Chinese", "cn", "最高分", "Fonts/Han"},
      {"zh_TW", "cn", "最高分", "Fonts/Han"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    // The released instance must be gone before the next Instance() call, or the table of the
    // previous device would be used.
    Lang::Release();
    SetDeviceLanguage(c.device);
    Lang* lang = Lang::Instance();
    EXPECT_EQ(lang->Language(), c.language);
    EXPECT_EQ(lang->translate("Best"), c.best);
    EXPECT_EQ(lang->translate("Missing text"), "Missing text");
    EXPECT_EQ(lang->Font(), c.font);
    // Without "Lang/name/cn" the English names are used.
    EXPECT_EQ(lang->LangNames().names, (std::vector<std::string>{"Ana", "Ben"}));
  }
}

TEST_F(LangTableTest, RepeatedKeyKeepsTheFirstTextAndIsLogged) {
  SetDeviceLanguage("Chinese");
  WriteAsset("Lang/name/cn.json", R"({"names": ["小明"]})");
  Lang* lang = Lang::Instance();
  EXPECT_EQ(lang->translate("Score"), "分数");
  // Three rows give two entries, because the second "Score" row is not added.
  EXPECT_EQ(lang->localizedText.size(), 2u);
  EXPECT_TRUE(Logged("Lang: Lang/cn lists the key \"Score\" twice; the first text is kept"));
  EXPECT_EQ(lang->LangNames().names, std::vector<std::string>{"小明"});
}

TEST_F(LangTableTest, MissingFilesAreLoggedAndTextsStayAsTheyAre) {
  // Only the font file goes. The table is still found, so the log line can name both the font and
  // the table that asks for it.
  std::filesystem::remove(assets() / "Fonts/Plain.ttf");
  Lang* lang = Lang::Instance();
  EXPECT_EQ(lang->Font(), "");
  EXPECT_TRUE(Logged("Lang: the font Fonts/Plain of Lang/en is missing"));

  // The files below are deleted after the first instance was built, so a new one is needed to
  // notice the loss. A missing table or names file leaves empty data, and translate then returns
  // its input.
  Lang::Release();
  std::filesystem::remove(assets() / "Lang/en.json");
  std::filesystem::remove(assets() / "Lang/name/en.json");
  lang = Lang::Instance();
  EXPECT_TRUE(Logged("Lang: the translation table Lang/en is missing"));
  EXPECT_EQ(lang->translate("Score"), "Score");
  EXPECT_TRUE(lang->LangNames().names.empty());
}

// Uses the plain fixture, since the shipped tables are wanted here and not the small ones of
// LangTableTest.
TEST_F(LangTest, ShippedTablesTranslateTheSameTextsWithPackagedFonts) {
  UseShippedAssets();
  // Collects the keys under "en" and "cn". Comparing the two sets at the end fails if a text was
  // added to one table only.
  std::map<std::string, std::set<std::string>> keys;
  for (const char* device : {"English", "Chinese"}) {
    SCOPED_TRACE(device);
    Lang::Release();
    SetDeviceLanguage(device);
    Lang* lang = Lang::Instance();
    ASSERT_FALSE(lang->localizedText.empty());
    for (const auto& [key, value] : lang->localizedText) {
      EXPECT_FALSE(value.empty()) << key;
      keys[lang->Language()].insert(key);
    }
    // The font resolves to a readable font file, as the renderer opens it.
    ASSERT_FALSE(lang->Font().empty());
    const std::string file = engine::Resources::Find(lang->Font(), {".ttf", ".otf", ".ttc"});
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    // The size limit rules out an empty or dummy file that would still pass as a regular file.
    EXPECT_GT(std::filesystem::file_size(file), 100000u) << file;
    EXPECT_FALSE(lang->LangNames().names.empty());
  }
  EXPECT_EQ(keys["en"], keys["cn"]);
  // The loop ended with the Chinese device, so the current instance still holds the Chinese table.
  EXPECT_EQ(Lang::Instance()->translate("Score"), "分数");
  EXPECT_FALSE(Lang::LoadFont(TovarGames::i18n::LangText::kDefaultFontPath).empty());
}

}  // namespace
}  // namespace localisation_test
