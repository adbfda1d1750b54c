/*
 * Turns locale names and environment variables into the language tag a phone would report, with
 * KESTREL_LANGUAGE tried first, then the locale variables, then en_US.
 */
#include <gtest/gtest.h>

#include "engine/host/host_language.h"
#include "engine_host/host_test_env.h"

namespace {

TEST(HostLanguage, LocalesBecomeTheTagsAPhoneReports) {
  struct Case {
    const char* locale;
    const char* tag;
  };
  // Encodings and @ modifiers are dropped, and so is the script in zh-Hant-TW, while the numeric
  // region 419 stays. Indonesian, Hebrew and Yiddish get the older codes in, iw and ji, which Java
  // uses.
  const Case cases[] = {
      {"pt_BR.UTF-8", "pt_BR"}, {"es-MX", "es_MX"},     {"fil_PH", "fil_PH"},   {"ms_MY.utf8", "ms_MY"},
      {"id_ID", "in_ID"},       {"he_IL", "iw_IL"},     {"yi", "ji"},           {"th", "th"},
      {"sr_RS@latin", "sr_RS"}, {"zh-Hant-TW", "zh_TW"}, {"es-419", "es_419"},  {"C", "en_US"},
      {"POSIX", "en_US"},       {"C.UTF-8", "en_US"},   {"", "en_US"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::LocaleToHostTag(c.locale), c.tag) << c.locale;
}

TEST(HostLanguage, TheEnvironmentChoosesTheTag) {
  struct Case {
    std::optional<std::string> kestrelLanguage;
    std::optional<std::string> lang;
    const char* tag;
  };
  const Case cases[] = {
      {"Spanish", "de_DE.UTF-8", "es_ES"},   // a language name, as the engine reports them
      {"filipino", std::nullopt, "fil_PH"},
      {"Malay", std::nullopt, "ms_MY"},
      {"Indonesian", std::nullopt, "in_ID"},
      {"vi_VN.UTF-8", std::nullopt, "vi_VN"},  // a locale code
      {"Klingon", "pt_PT.UTF-8", "pt_PT"},   // neither: the locale variables decide
      {std::nullopt, "th_TH.UTF-8", "th_TH"},
      {std::nullopt, std::nullopt, "en_US"},
  };
  for (const Case& c : cases) {
    // Also unsets LC_ALL and LC_MESSAGES, so the machine's own settings cannot decide a case.
    host_test::ScopedLanguage env(c.kestrelLanguage, c.lang);
    EXPECT_EQ(engine::EnvironmentLanguageTag(), c.tag) << c.kestrelLanguage.value_or("-") << " / "
                                                       << c.lang.value_or("-");
  }
}

TEST(HostLanguage, LcAllComesBeforeLang) {
  host_test::ScopedLanguage env(std::nullopt, "en_GB.UTF-8");
  // Has to come after env, which unsets LC_ALL. Going out of scope in reverse order then restores
  // the original value last.
  host_test::ScopedEnv all("LC_ALL", std::string("ms_MY.UTF-8"));
  EXPECT_EQ(engine::EnvironmentLanguageTag(), "ms_MY");
}

}  // namespace
