// tovar::LanguageLocalizationManager: row splitting, the host-language rule, reading the table
// and the GetString forms.
#include <set>
#include <sstream>

#include "i18n/localisation_test_env.h"
#include "i18n/localization_templates.h"

namespace localisation_test {
namespace {

using tovar::LanguageLocalizationManager;
using tovar::NativeSystemLanguage;
using StringTableTest = LocalisationTest;
using Fields = std::vector<std::string>;

TEST(SplitCsvLine, FieldsOfARow) {
  struct Case {
    const char* line;
    Fields fields;
  };
  const Case cases[] = {
      {R"(a,"b,c",d)", {"a", "b,c", "d"}},
      {"a,,b", {"a", "", "b"}},
      {",a", {"", "a"}},
      {",,", {"", ""}},
      {"plain", {"plain"}},
      // Doubled quotes inside a quoted field stay doubled.
      {R"("say ""hi"", please",x)", {R"(say ""hi"", please)", "x"}},
      {R"("x,y")", {"x,y"}},
      // An empty last field gives no field: such a row is one column short.
      {"a,b,", {"a", "b"}},
      // A quote that is never closed is plain text.
      {R"(a,"b)", {"a", R"("b)"}},
      {"键,中文,日本語,Tiếng Việt", {"键", "中文", "日本語", "Tiếng Việt"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(LanguageLocalizationManager::SplitCsvLine(c.line), c.fields);
  }
}

TEST_F(StringTableTest, HostLanguageTagGivesTheTableLanguage) {
  struct Case {
    const char* tag;
    NativeSystemLanguage language;
  };
  const Case cases[] = {
      {"ja_JP", NativeSystemLanguage::EN},    {"zh_CN", NativeSystemLanguage::EN},
      {"ko_KR", NativeSystemLanguage::EN},    {"pt_BR", NativeSystemLanguage::PT},
      {"en_IN", NativeSystemLanguage::ID},    {"in_ID", NativeSystemLanguage::ID},
      {"th_TH", NativeSystemLanguage::TH},    {"fil-PH", NativeSystemLanguage::PH},
      {"vi_VN", NativeSystemLanguage::VN},    {"ms_MY", NativeSystemLanguage::MaLai},
      {"es_MX", NativeSystemLanguage::ES},    {"fr_FR", NativeSystemLanguage::EN},
      {"en_US", NativeSystemLanguage::EN},    {"PT-pt", NativeSystemLanguage::PT},
      {"ES", NativeSystemLanguage::ES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    SetHostLanguage(c.tag);
    EXPECT_EQ(LanguageLocalizationManager::GetNativeSystem(), c.language);
  }
}

TEST_F(StringTableTest, FirstHostLanguageQueryOfARunIsLoggedOnce) {
  SetDeviceLanguage("German");
  SetHostLanguage("pt_BR");
  LanguageLocalizationManager::GetNativeSystem();
  SetHostLanguage("th_TH");
  LanguageLocalizationManager::GetNativeSystem();
  const std::vector<std::string> lines = LogsStartingWith("当前原生语言");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "当前原生语言pt_BR;识别PT | German");
  EXPECT_TRUE(LanguageLocalizationManager::isDebugCurrLanuage);
}

TEST_F(StringTableTest, WithoutHostTheLanguageIsEnglish) {
  DropHost();
  EXPECT_EQ(LanguageLocalizationManager::GetNativeSystem(), NativeSystemLanguage::EN);
}

// Key, then EN CN JP PT KR ID TH PH VN MaLai ES.
std::string Row(const std::string& key, const std::string& en, const std::string& pt, const std::string& es) {
  return key + "," + en + ",cn,jp," + pt + ",kr,id,th,ph,vn,ms," + es;
}

TEST_F(StringTableTest, TableIsReadInTheHostLanguageOnFirstUse) {
  std::ostringstream table;
  table << "\xEF\xBB\xBF" << Row("TITLE", "Title", "Título", "Título ES") << "\r\n"
        << "\r\n"
        << "\n"
        << Row("GREETING", R"("Hello, friend")", R"("Olá, amigo")", "Hola") << "\r\n"
        << Row("TITLE", "Again", "De novo", "Otra vez") << "\n"
        << "SHORT,only,three\n"
        << Row("EMPTYPT", "Empty", "", "Vacío") << "\n"
        << Row("LAST", "Last", "Último", "Último ES");  // no line feed at the end
  WriteAsset("Localization.csv", table.str());
  SetHostLanguage("pt_BR");

  auto* manager = engine::CreateObject("Strings")->AddComponent<LanguageLocalizationManager>();
  EXPECT_TRUE(manager->localization.empty());
  EXPECT_EQ(manager->GetString("TITLE"), "Título");
  EXPECT_EQ(manager->GetCurrentLanguage(), static_cast<int>(NativeSystemLanguage::PT));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("currentLanguage", -1), 3);
  EXPECT_EQ(manager->GetString("GREETING"), "Olá, amigo");
  EXPECT_EQ(manager->GetString("EMPTYPT"), "");
  EXPECT_EQ(manager->GetString("LAST"), "Último");
  EXPECT_EQ(manager->GetString("SHORT"), LanguageLocalizationManager::kNotFound);
  EXPECT_EQ(manager->localization.size(), 4u);
  // The repeated key and the short row are skipped, their first field logged.
  EXPECT_TRUE(Logged("TITLE"));
  EXPECT_TRUE(Logged("SHORT"));

  // The language is fixed for the run: the table is not read again.
  SetHostLanguage("es_MX");
  EXPECT_EQ(manager->GetString("TITLE"), "Título");
  EXPECT_EQ(manager->GetCurrentLanguage(), 3);
}

// The last language is the last column: a row whose last cell is empty splits one field short
// (an empty last field gives none), and reading it in that language must not go past the row.
TEST_F(StringTableTest, ARowWithoutItsLastLanguageCellIsNotFoundInThatLanguageAndLogged) {
  WriteAsset("Localization.csv", Row("NOES", "No", "Não", "") + "\n" + Row("YES", "Yes", "Sim", "Sí") + "\n");
  SetHostLanguage("es_MX");
  auto* manager = engine::CreateObject("Strings")->AddComponent<LanguageLocalizationManager>();
  EXPECT_EQ(manager->GetString("YES"), "Sí");
  EXPECT_EQ(manager->GetString("NOES"), "String not found!");
  EXPECT_EQ(manager->localization.size(), 1u);
  EXPECT_EQ(LogsStartingWith("NOES").size(), 1u);
}

TEST_F(StringTableTest, GetStringFormsReplaceTheirPlaceholders) {
  WriteAsset("Localization.csv", Row("MAIL", "Mail * now", "", "") + "\n" +
                                     Row("SENT", "XXX sent YYY to XXX *", "", "") + "\n");
  auto* manager = engine::CreateObject("Strings")->AddComponent<LanguageLocalizationManager>();
  EXPECT_EQ(manager->GetString("MAIL"), "Mail email now");
  EXPECT_EQ(manager->GetString("SENT", "Ana"), "Ana sent YYY to Ana *");
  EXPECT_EQ(manager->GetString("SENT", "Ana", "5"), "Ana sent 5 to Ana *");
  // "XXX" first, then "YYY": a first argument holding "YYY" is replaced again.
  EXPECT_EQ(manager->GetString("SENT", "YYY", "z"), "z sent z to z *");
  EXPECT_EQ(manager->GetString("SENT", "XXX"), "XXX sent YYY to XXX *");
  for (const std::string& text : {manager->GetString("NONE"), manager->GetString("NONE", "a"),
                                  manager->GetString("NONE", "a", "b")}) {
    EXPECT_EQ(text, "String not found!");
  }
}

TEST_F(StringTableTest, MissingTableGivesNotFoundAndIsLogged) {
  auto* manager = engine::CreateObject("Strings")->AddComponent<LanguageLocalizationManager>();
  EXPECT_EQ(manager->GetString("WINNERS"), "String not found!");
  EXPECT_TRUE(Logged("String table Localization not found"));
}

TEST_F(StringTableTest, InstanceComesFromItsTemplateUnderGameManagers) {
  EXPECT_EQ(LanguageLocalizationManager::GetInstance(), nullptr);
  EXPECT_TRUE(Logged("GlobalObject<LanguageLocalizationManager>: template LanguageLocalizationManager not found"));

  RegisterLocalizationTemplates();
  RegisterLocalizationTemplates();
  LanguageLocalizationManager* manager = LanguageLocalizationManager::GetInstance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(LanguageLocalizationManager::GetInstance(), manager);
  engine::GameObject* holder = engine::Find("GameManagers");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(manager->gameObject()->parent(), holder);
  EXPECT_TRUE(holder->dontDestroyOnLoad());
  engine::Resources::ClearTemplates();
}

TEST_F(StringTableTest, ShippedTableHoldsEveryRedEnvelopeStringInEachLanguage) {
  UseShippedAssets();
  const std::vector<std::string> keys{"WINNERS", "多少钱", "shuruxingming", "shuruzhanghao", "gongxi",
                                      "receivedreward", "watchvideo", "cashLimit", "jine", "cashnum",
                                      "yue", "dingdanhao", "riqi"};
  const std::vector<std::string> formats{"多少钱", "cashLimit", "jine", "cashnum", "yue", "dingdanhao", "riqi"};

  // Every row has the key and the eleven language columns.
  const std::optional<std::string> text = engine::Resources::LoadText("Localization");
  ASSERT_TRUE(text.has_value());
  std::istringstream lines(*text);
  std::string line;
  std::set<std::string> rows;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    const Fields fields = LanguageLocalizationManager::SplitCsvLine(line);
    EXPECT_EQ(fields.size(), 12u) << line;
    EXPECT_TRUE(rows.insert(fields.at(0)).second) << fields.at(0) << " is listed twice";
  }
  for (const std::string& key : keys) EXPECT_TRUE(rows.contains(key)) << key;

  // Each column the host language can choose has every text, formats with their argument.
  for (const char* tag : {"en_US", "pt_BR", "in_ID", "th_TH", "fil_PH", "vi_VN", "ms_MY", "es_ES"}) {
    SCOPED_TRACE(tag);
    SetHostLanguage(tag);
    auto* manager = engine::CreateObject(tag)->AddComponent<LanguageLocalizationManager>();
    for (const std::string& key : keys) {
      const std::string value = manager->GetString(key);
      EXPECT_NE(value, "String not found!") << key;
      EXPECT_FALSE(value.empty()) << key;
    }
    for (const std::string& key : formats) EXPECT_NE(manager->GetString(key).find("{0}"), std::string::npos) << key;
  }
}

}  // namespace
}  // namespace localisation_test
