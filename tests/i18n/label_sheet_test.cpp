// Localization: the label sheets, the device language, the language switch and its subscribers.
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

#include "i18n/localisation_test_env.h"

namespace localisation_test {
namespace {

using LabelSheetTest = LocalisationTest;

// TITLE is listed twice with different texts in all three language columns, so the returned text
// alone tells which row was kept. The rows have a single Zh column, which serves both Chinese
// variants of LanguageEnum.
constexpr const char* kSheet0 = R"({"Data": [
  {"Key": "TITLE", "En": "Title", "Zh": "标题", "Es": "Título"},
  {"Key": "LOAD", "En": "Loading {0}", "Zh": "加载{0}", "Es": "Cargando {0}"},
  {"Key": "TITLE", "En": "Second title", "Zh": "第二标题", "Es": "Segundo título"}
]})";
constexpr const char* kSheet1 = R"({"Data": [
  {"Key": "SHOP", "En": "Shop", "Zh": "商店", "Es": "Tienda"}
]})";

// One pass through the loop stands for one launch: a stored language, a released singleton, a
// device language, then the first Instance() call.
TEST_F(LabelSheetTest, DeviceLanguageChoosesTheColumnAtEveryLaunch) {
  WriteAsset("Json/LocalizationData0.json", kSheet0);
  struct Case {
    const char* device;
    LanguageEnum language;
    const char* title;
  };
  // German and Japanese have no column here and fall back to English. Plain names and locale tags
  // such as "es_MX.UTF-8" must lead to the same language. zh_TW gives a different enum value from
  // zh_CN but reads the same Zh text.
  const Case cases[] = {
      {"German", LanguageEnum::English, "Title"},
      {"English", LanguageEnum::English, "Title"},
      {"Japanese", LanguageEnum::English, "Title"},
      {"Chinese", LanguageEnum::ChineseSimplified, "标题"},
      {"zh_CN.UTF-8", LanguageEnum::ChineseSimplified, "标题"},
      {"zh_TW", LanguageEnum::ChineseTraditional, "标题"},
      {"Spanish", LanguageEnum::Spanish, "Título"},
      {"es_MX.UTF-8", LanguageEnum::Spanish, "Título"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    // A language stored by an earlier launch does not carry over: the device decides.
    engine::PlayerPrefs::SetInt(Localization::Key, static_cast<int>(LanguageEnum::Spanish));
    // Release comes before Instance(), otherwise the object of the previous row would be returned
    // with its old language and the new device language would go unnoticed.
    Localization::Release();
    SetDeviceLanguage(c.device);
    Localization* labels = Localization::Instance();
    EXPECT_EQ(labels->CurrentLanguage(), c.language);
    // The choice is also written back to the preferences. In the rows that are not Spanish this
    // can match only if the launch replaced the Spanish value stored above.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Localization::Key, -1), static_cast<int>(c.language));
    EXPECT_EQ(labels->GetLable("TITLE"), c.title);
  }
}

TEST_F(LabelSheetTest, MissingKeysGiveTheKeyAndFormatsTakeTheArgument) {
  WriteAsset("Json/LocalizationData0.json", kSheet0);
  Localization* labels = Localization::Instance();
  EXPECT_EQ(labels->GetLable("LOAD", "x", 0), "Loading x");
  // With no argument given the text is not formatted, so the placeholder stays visible.
  EXPECT_EQ(labels->GetLable("LOAD"), "Loading {0}");
  EXPECT_EQ(labels->GetLable("NOPE"), "NOPE");
  // The 0 is the sheet number, not a value for the placeholder. Formatting needs the form with
  // three parameters, as in the first check.
  EXPECT_EQ(labels->GetLable("LOAD", 0), "Loading {0}");
  // A missing key comes back as it is, never used as a format.
  EXPECT_EQ(labels->GetLable("{0} LEFT", "x", 0), "{0} LEFT");
  // An argument for a text without a placeholder is dropped and the text is unchanged.
  EXPECT_EQ(labels->GetLable("TITLE", "x", 0), "Title");
}

TEST_F(LabelSheetTest, RepeatedKeyKeepsItsFirstTextAndIsLoggedWhileTheSwitchIsOn) {
  WriteAsset("Json/LocalizationData0.json", kSheet0);
  Localization* labels = Localization::Instance();
  EXPECT_EQ(labels->GetLable("TITLE"), "Title");
  EXPECT_EQ(CountLogged("Localization Same Key : TITLE"), 1);

  // The first load has already logged the repeated key, so the log must be emptied before the
  // check at the end can say anything about the second load.
  ClearLogs();
  DebugTool::SetOpen(false);
  // SetLanguage reads sheet 0 again, now for the Es column. The switch silences only the log line:
  // the first row still wins, giving "Título" and not "Segundo título".
  labels->SetLanguage(LanguageEnum::Spanish, 0);
  EXPECT_EQ(labels->GetLable("TITLE"), "Título");
  EXPECT_FALSE(Logged("Localization Same Key : TITLE"));
}

TEST_F(LabelSheetTest, SheetsLoadOnFirstUseAndReleasedSheetsAreReadAgain) {
  WriteAsset("Json/LocalizationData0.json", kSheet0);
  WriteAsset("Json/LocalizationData1.json", kSheet1);
  Localization* labels = Localization::Instance();
  // Creating the singleton does not load sheet 1. The GetLable call below does, and it leaves the
  // sheet in languageDic.
  EXPECT_FALSE(labels->languageDic.contains(1));
  EXPECT_EQ(labels->GetLable("SHOP", 1), "Shop");
  EXPECT_TRUE(labels->languageDic.contains(1));
  // Keys belong to their sheet.
  EXPECT_EQ(labels->GetLable("SHOP", 0), "SHOP");

  // The file changes while its sheet is in memory, so lookups keep answering "Shop". Only after
  // ReleaseLanguageSheet removes the entry does the next lookup read the file and find "Store".
  WriteAsset("Json/LocalizationData1.json", R"({"Data": [{"Key": "SHOP", "En": "Store", "Zh": "", "Es": ""}]})");
  EXPECT_EQ(labels->GetLable("SHOP", 1), "Shop");
  labels->ReleaseLanguageSheet(1);
  EXPECT_FALSE(labels->languageDic.contains(1));
  EXPECT_EQ(labels->GetLable("SHOP", 1), "Store");
}

TEST_F(LabelSheetTest, ResetLanguageReloadsLoadedSheetsThenTellsTheSubscribers) {
  WriteAsset("Json/LocalizationData0.json", kSheet0);
  WriteAsset("Json/LocalizationData1.json", kSheet1);
  // Sheet 2 exists on disk but is not loaded, so its absence from languageDic at the end cannot be
  // blamed on a missing file.
  WriteAsset("Json/LocalizationData2.json", kSheet1);
  Localization* labels = Localization::Instance();
  labels->CheckLanguageSheet(0);
  labels->CheckLanguageSheet(1);

  std::vector<std::string> seen;
  // The callback reads a label from both loaded sheets. "Título/Tienda" therefore proves that the
  // two were reloaded before the subscribers were called. The handles are kept in variables
  // because dropping one ends its subscription.
  auto first = labels->OnChangeLanguage.Add([&] { seen.push_back(labels->GetLable("TITLE") + "/" + labels->GetLable("SHOP", 1)); });
  // Placed between two working subscribers: its exception must be caught and logged with its
  // message, and "last" must still be called.
  auto failing = labels->OnChangeLanguage.Add([] { throw std::runtime_error("broken subscriber"); });
  auto removed = labels->OnChangeLanguage.Add([&] { seen.push_back("removed one"); });
  auto last = labels->OnChangeLanguage.Add([&] { seen.push_back("last"); });
  labels->OnChangeLanguage.Remove(removed);

  labels->ResetLanguage(LanguageEnum::Spanish);
  EXPECT_EQ(seen, (std::vector<std::string>{"Título/Tienda", "last"}));
  EXPECT_TRUE(Logged("OnChangeLanguage subscriber failed: broken subscriber"));
  EXPECT_EQ(labels->CurrentLanguage(), LanguageEnum::Spanish);
  // The new language is stored as its enum number, and Spanish is 3.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(Localization::Key), 3);
  // A sheet that was not loaded stays unloaded.
  EXPECT_FALSE(labels->languageDic.contains(2));

  // A dropped handle unsubscribes as well.
  seen.clear();
  first.reset();
  labels->ResetLanguage(LanguageEnum::ChineseSimplified);
  // The throwing subscriber is still registered in this second round, and "last" is reached again.
  EXPECT_EQ(seen, (std::vector<std::string>{"last"}));
  EXPECT_EQ(labels->GetLable("TITLE"), "标题");
}

TEST_F(LabelSheetTest, SubscriberMayUnsubscribeAnotherDuringTheCall) {
  Localization* labels = Localization::Instance();
  std::vector<std::string> calls;
  // Declared before the first lambda, which captures it by reference. It is empty at that moment
  // and is filled by the Add call further down, before ResetLanguage runs the callbacks.
  LanguageChangeEvent::Handle second;
  auto first = labels->OnChangeLanguage.Add([&] {
    calls.push_back("first");
    labels->OnChangeLanguage.Remove(second);
  });
  second = labels->OnChangeLanguage.Add([&] { calls.push_back("second"); });
  // English is already the current language, yet the subscribers are called: ResetLanguage
  // notifies without requiring a change.
  labels->ResetLanguage(LanguageEnum::English);
  // The second subscriber was registered when the round began but is removed before its turn, so
  // it must be skipped in this same round.
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  EXPECT_EQ(labels->OnChangeLanguage.Count(), 1u);
}

TEST_F(LabelSheetTest, MissingSheetGivesKeysAndIsLoggedOnce) {
  Localization* labels = Localization::Instance();
  EXPECT_EQ(labels->GetLable("LOAD", 5), "LOAD");
  EXPECT_EQ(labels->GetLable("LOAD", "x", 5), "LOAD");
  // Two lookups on sheet 5 leave one log line, so a failed load is not reported again at the next
  // lookup.
  EXPECT_EQ(CountLogged("Localization sheet Json/LocalizationData5 not found"), 1);
}

TEST_F(LabelSheetTest, SheetRowsWithWrongMembersKeepEmptyTexts) {
  // Row A has a number where the En text belongs and row B has no En at all. Both rows stay in the
  // sheet, so the lookup gives an empty text and not the key, which would mean that the row is
  // absent.
  WriteAsset("Json/LocalizationData0.json", R"({"Data": [
    {"Key": "A", "En": 5, "Zh": "甲", "Es": "a"},
    {"Key": "B", "Zh": "乙"}
  ]})");
  Localization* labels = Localization::Instance();
  EXPECT_EQ(labels->GetLable("A"), "");
  EXPECT_EQ(labels->GetLable("B"), "");
  labels->SetLanguage(LanguageEnum::ChineseTraditional, 0);
  EXPECT_EQ(labels->GetLable("B"), "乙");
}

TEST_F(LabelSheetTest, ShippedSheetHoldsEveryLabelTheGameReadsInEachLanguage) {
  // Done before the first Instance(), so that sheets are read from the shipped folder and not from
  // the empty temporary one.
  UseShippedAssets();
  const char* keys[] = {"WATCHTIP", "LOAD", "SPEEDLEVELUP", "SPEEDLEVELUP2", "SPEEDLEVELUP3", "SPEEDLEVELUPTIP",
                        "SPEEDLEVELUPTIP2"};
  Localization* labels = Localization::Instance();
  std::map<std::string, std::set<std::string>> texts;
  for (LanguageEnum language : {LanguageEnum::English, LanguageEnum::ChineseSimplified, LanguageEnum::Spanish}) {
    labels->SetLanguage(language, 0);
    for (const char* key : keys) {
      const std::string text = labels->GetLable(key);
      // GetLable answers a missing key with the key itself, so equality here means that the sheet
      // has no such row.
      EXPECT_NE(text, key) << Localization::LanguageEnumName(language) << " " << key;
      EXPECT_FALSE(text.empty()) << Localization::LanguageEnumName(language) << " " << key;
      texts[key].insert(text);
    }
  }
  // The set keeps distinct texts only. Three languages must give three entries; if two of them
  // shared a wording the size would be 2 and the key would be reported.
  for (const auto& [key, variants] : texts) EXPECT_EQ(variants.size(), 3u) << key << " is not translated";
  EXPECT_TRUE(LogsStartingWith("Localization Same Key : ").empty());
}

}  // namespace
}  // namespace localisation_test
