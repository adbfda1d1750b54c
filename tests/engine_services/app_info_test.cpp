// Application information: the language rule, the data folder and the device identifier.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/app/app_info.h"
#include "engine_services/services_test_util.h"

namespace {

using services_test::TempDir;

// Sets or clears an environment variable for the life of the object.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // The old value is copied at once, because the pointer from getenv may stop being valid after
    // the next setenv or unsetenv. had_ tells a variable that was set to "" from one that was not
    // set at all.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    // nullptr removes the variable and "" sets it to empty; the language table needs both, since
    // it checks that empty counts as unset.
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~EnvVar() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers here pass string
  // literals.
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(AppInfo, SystemLanguageFollowsTheEnvironment) {
  struct Row {
    // The first four fields are environment values, with nullptr for an unset variable.
    const char* kestrel;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  };
  const Row rows[] = {
      {nullptr, nullptr, nullptr, nullptr, "English"},
      {nullptr, nullptr, nullptr, "C", "English"},
      {nullptr, nullptr, nullptr, "C.UTF-8", "English"},
      {nullptr, nullptr, nullptr, "POSIX", "English"},
      {nullptr, nullptr, nullptr, "en_US.UTF-8", "English"},
      {nullptr, nullptr, nullptr, "zh_CN.UTF-8", "ChineseSimplified"},
      {nullptr, nullptr, nullptr, "zh_SG", "ChineseSimplified"},
      {nullptr, nullptr, nullptr, "zh", "ChineseSimplified"},
      {nullptr, nullptr, nullptr, "zh_TW.UTF-8", "ChineseTraditional"},
      {nullptr, nullptr, nullptr, "zh_HK", "ChineseTraditional"},
      {nullptr, nullptr, nullptr, "es_MX.UTF-8", "Spanish"},
      {nullptr, nullptr, nullptr, "pt_BR", "Portuguese"},
      {nullptr, nullptr, nullptr, "id_ID", "Indonesian"},
      {nullptr, nullptr, nullptr, "th_TH", "Thai"},
      {nullptr, nullptr, nullptr, "vi_VN", "Vietnamese"},
      {nullptr, nullptr, nullptr, "ms_MY", "Malay"},
      {nullptr, nullptr, nullptr, "ja_JP.UTF-8", "Japanese"},
      {nullptr, nullptr, nullptr, "ko_KR", "Korean"},
      {nullptr, nullptr, nullptr, "de_DE@euro", "German"},
      {nullptr, nullptr, nullptr, "fil_PH", "Unknown"},
      {nullptr, nullptr, nullptr, "xx_YY", "Unknown"},
      // The first set of LC_ALL, LC_MESSAGES, LANG wins; empty counts as unset.
      {nullptr, "fr_FR", "de_DE", "ru_RU", "French"},
      {nullptr, "", "de_DE", "ru_RU", "German"},
      {nullptr, nullptr, nullptr, "ru_RU", "Russian"},
      // KESTREL_LANGUAGE overrides, as a name or as a code.
      {"Chinese", "fr_FR", nullptr, "en_US", "Chinese"},
      {"chinesetraditional", nullptr, nullptr, nullptr, "ChineseTraditional"},
      {"zh_CN", "fr_FR", nullptr, nullptr, "ChineseSimplified"},
      {"es", nullptr, nullptr, "zh_CN", "Spanish"},
      {"", nullptr, nullptr, "ja_JP", "Japanese"},
  };
  for (const Row& r : rows) {
    // Unset values are shown as "-", since a std::string must not be built from a null pointer.
    SCOPED_TRACE(std::string(r.kestrel ? r.kestrel : "-") + " " + (r.lcAll ? r.lcAll : "-") + " " +
                 (r.lcMessages ? r.lcMessages : "-") + " " + (r.lang ? r.lang : "-"));
    // All four variables are set or cleared for each row, so the locale of the machine running the
    // test cannot decide a result. They are restored when the iteration ends.
    EnvVar kestrel("KESTREL_LANGUAGE", r.kestrel);
    EnvVar lcAll("LC_ALL", r.lcAll);
    EnvVar lcMessages("LC_MESSAGES", r.lcMessages);
    EnvVar lang("LANG", r.lang);
    EXPECT_EQ(engine::AppInfo::systemLanguage(), r.expected);
  }
}

TEST(AppInfo, DataFolderComesFromSetDataDirOrXdgDataHome) {
  TempDir dir;
  {
    // The empty SetDataDir leaves the choice to the environment, which gives a "kestrel" folder
    // below XDG_DATA_HOME. The block ends before an explicit folder is tried, so the variable is
    // already restored by then.
    EnvVar xdg("XDG_DATA_HOME", dir.path().c_str());
    engine::AppInfo::SetDataDir("");
    EXPECT_EQ(engine::AppInfo::persistentDataPath(), dir / "kestrel");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "kestrel"));
  }
  engine::AppInfo::SetDataDir(dir / "custom/nested");
  EXPECT_EQ(engine::AppInfo::persistentDataPath(), dir / "custom/nested");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "custom/nested"));
  // The data folder is static state that outlives this test, so it is cleared for the tests that
  // follow.
  engine::AppInfo::SetDataDir("");
}

// A random (version 4) UUID in lower-case hex: xxxxxxxx-xxxx-4xxx-[89ab]xxx-xxxxxxxxxxxx.
bool IsUuid4(const std::string& id) {
  // Checked first, so that the fixed indexes 14 and 19 used at the end exist.
  if (id.size() != 36) return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    const char c = id[i];
    // Groups of 8, 4, 4, 4 and 12 digits put the dashes at 8, 13, 18 and 23.
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  return id[14] == '4' && std::string_view("89ab").find(id[19]) != std::string_view::npos;
}

// "Linux <major>.<minor>", optionally followed by " (...)".
bool IsLinuxVersion(const std::string& os) {
  const std::string prefix = "Linux ";
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  if (os.rfind(prefix, 0) != 0) return false;
  std::size_t i = prefix.size();
  // Moves the shared index i past a run of digits and answers false when there was none.
  auto digits = [&] {
    const std::size_t start = i;
    while (i < os.size() && std::isdigit(static_cast<unsigned char>(os[i]))) ++i;
    return i > start;
  };
  // The bounds test must come before os[i]. For "Linux 6.8", i goes from 6 to 7 over the major
  // number, to 8 over the dot and to 9, the end, over the minor number.
  if (!digits() || i >= os.size() || os[i++] != '.' || !digits()) return false;
  // "Linux 6.8.0" is refused here, because ".0" follows the minor number instead of " (".
  return i == os.size() || (os.compare(i, 2, " (") == 0 && os.back() == ')');
}

TEST(AppInfo, DeviceIdentifierIsARandomUuidKeptPerDataFolder) {
  TempDir dir;

  engine::AppInfo::SetDataDir(dir / "one");
  std::string first = engine::AppInfo::deviceUniqueIdentifier();
  EXPECT_TRUE(IsUuid4(first)) << first;
  EXPECT_EQ(engine::AppInfo::deviceUniqueIdentifier(), first);
  std::ifstream stored(dir / "one/device-id");
  std::string line;
  std::getline(stored, line);
  EXPECT_EQ(line, first);

  // The folder changes within one process, so an identifier remembered without regard to its
  // folder would fail here.
  engine::AppInfo::SetDataDir(dir / "two");
  std::string second = engine::AppInfo::deviceUniqueIdentifier();
  EXPECT_TRUE(IsUuid4(second)) << second;
  EXPECT_NE(second, first);

  // An id already in a folder (an earlier run) is the one answered.
  std::filesystem::create_directories(dir / "three");
  // The temporary stream is destroyed at the end of this statement, so the file is written and
  // closed before the identifier is asked for.
  std::ofstream(dir / "three/device-id") << "0f8fad5b-d9cb-469f-a165-70867728950e\n";
  engine::AppInfo::SetDataDir(dir / "three");
  EXPECT_EQ(engine::AppInfo::deviceUniqueIdentifier(), "0f8fad5b-d9cb-469f-a165-70867728950e");
  engine::AppInfo::SetDataDir("");
}

TEST(AppInfo, DescribesTheApplicationAndTheSystem) {
  EXPECT_EQ(engine::AppInfo::version(), "1.0.0");
  EXPECT_EQ(engine::AppInfo::identifier(), "com.kestrel.game");
  // The model and the system version depend on the host, so only their presence and form are
  // checked.
  EXPECT_FALSE(engine::AppInfo::deviceModel().empty());
  std::string os = engine::AppInfo::operatingSystem();
  EXPECT_TRUE(IsLinuxVersion(os)) << os;
}

}  // namespace
