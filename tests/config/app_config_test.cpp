// The application configuration: reading the packaged file, the language entry, the event
// tables and the channel id that sticks to the installation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/app_config.h"
#include "config_test_env.h"
#include "engine/host/desktop_host.h"
#include "engine/host/host_settings.h"
#include "engine/store/player_prefs.h"
#include "scenes/game_config_manager.h"
#include "support/engine_fixture.h"

namespace config_test {
namespace {

using nlohmann::json;
using TovarGames::Config::AppConfig;

// Sets the desktop language for the life of the object.
class LanguageOverride {
 public:
  // The old value is copied into a string before setenv, which may invalidate the pointer that
  // getenv returned.
  explicit LanguageOverride(const std::string& language) {
    if (const char* old = std::getenv("KESTREL_LANGUAGE")) old_ = old;
    setenv("KESTREL_LANGUAGE", language.c_str(), 1);
  }
  // Puts the previous state back exactly: a variable that was not set is removed again rather than
  // left empty, so later tests see the real environment.
  ~LanguageOverride() {
    if (old_)
      setenv("KESTREL_LANGUAGE", old_->c_str(), 1);
    else
      unsetenv("KESTREL_LANGUAGE");
  }
  // A copy would restore the variable a second time, possibly in the middle of another override.
  LanguageOverride(const LanguageOverride&) = delete;
  LanguageOverride& operator=(const LanguageOverride&) = delete;

 private:
  // No value means that the variable was not set before.
  std::optional<std::string> old_;
};

// AppConfig keeps a process-wide instance, so it is dropped before and after each test; otherwise
// a configuration read by one test would be served to the next.
class AppConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { AppConfig::Reset(); }
  void TearDown() override { AppConfig::Reset(); }

  // Builds the entry list in the given order, which matters because the first entry is the
  // fallback. The addresses are local placeholders; the tests here only look at the language of
  // the chosen entry.
  static json Localized(const std::vector<std::string>& langs) {
    json list = json::array();
    for (const std::string& lang : langs) list.push_back({{"lang", lang}, {"configURL", "http://127.0.0.1:1/" + lang}});
    return list;
  }

  TestAssets assets_;
  LogCapture logs_;
};

// Two steps are checked apart: the system language is reduced to "cn" or "en", then an entry with
// that code is looked up. Japanese becomes "en", and traditional Chinese becomes "cn" like the
// simplified one.
TEST_F(AppConfigTest, TheSystemLanguageChoosesTheLocalizedEntry) {
  struct Case {
    const char* language;
    std::vector<std::string> entries;
    const char* lang;
    const char* chosen;
  };
  // The wanted entry stands second wherever it exists, so a result that came from the first-entry
  // fallback would be noticed.
  const std::vector<Case> cases = {
      {"Chinese", {"en", "cn"}, "cn", "cn"},
      {"ChineseSimplified", {"en", "cn"}, "cn", "cn"},
      {"ChineseTraditional", {"en", "cn"}, "cn", "cn"},
      {"zh_TW.UTF-8", {"en", "cn"}, "cn", "cn"},
      {"English", {"cn", "en"}, "en", "en"},
      {"Japanese", {"cn", "en"}, "en", "en"},
      // No entry of the language: the first entry.
      {"ChineseTraditional", {"en", "fr"}, "cn", "en"},
      {"English", {"cn"}, "en", "cn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " in " + json(c.entries).dump());
    // Lives for one pass of the loop, so the language is back to its old value before the next
    // case sets its own.
    LanguageOverride language(c.language);
    AppConfig config;
    config.FromJson({{"localizedConfigs", Localized(c.entries)}});
    EXPECT_EQ(AppConfig::lang(), c.lang);
    ASSERT_NE(config.GetLocalizedConfig(), nullptr);
    EXPECT_EQ(config.GetLocalizedConfig()->lang, c.chosen);
  }
  // Without entries there is no first one to fall back to, so the result is null even for a named
  // language.
  AppConfig none;
  EXPECT_EQ(none.GetLocalizedConfig("en"), nullptr);
}

// The lists are flat, name then value, so their length must be even. init() checks and fills the
// tracking list first: if that one is odd both tables stay empty, while an odd second list comes
// too late to undo the first table.
TEST_F(AppConfigTest, TheEventTablesAreFilledFromPairs) {
  struct Case {
    const char* name;
    std::vector<std::string> trackingIO;
    std::vector<std::string> thinkingdat;
    std::map<std::string, std::string> trackingIODict;
    std::map<std::string, std::string> thinkingdatDict;
    bool error;
  };
  const std::vector<Case> cases = {
      {"both even", {"a", "A", "b", "B"}, {"c", "C"}, {{"a", "A"}, {"b", "B"}}, {{"c", "C"}}, false},
      {"a repeated name keeps the last pair", {"a", "A1", "a", "A2"}, {}, {{"a", "A2"}}, {}, false},
      {"odd tracking list: neither table", {"a", "A", "b"}, {"c", "C"}, {}, {}, true},
      {"odd second list: only the first table", {"a", "A"}, {"c"}, {{"a", "A"}}, {}, true},
      {"both empty", {}, {}, {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log capture is shared by all cases, so an error line of an earlier case would otherwise
    // count for this one.
    logs_.Clear();
    AppConfig config;
    config.trackingIOEvent = c.trackingIO;
    config.thinkingdatEvent = c.thinkingdat;
    config.init();
    EXPECT_EQ(config.trackingIOEventDict, c.trackingIODict);
    EXPECT_EQ(config.thinkingdatEventDict, c.thinkingdatDict);
    EXPECT_EQ(logs_.Has("热云事件配置长度必须是偶数!"), c.error);
    // The channel line is logged only if both lists were accepted; an odd list ends init() before
    // it gets there.
    EXPECT_EQ(logs_.Has("channelID is "), !c.error);
  }
  AppConfig config;
  config.trackingIOEvent = {"LoadConfig_Success", "config_loaded"};
  config.init();
  EXPECT_EQ(config.GetTrackingIOEvent("LoadConfig_Success"), "config_loaded");
  // An unmapped name gives no value, and the two tables are separate: the name known to the first
  // is unknown to the second.
  EXPECT_EQ(config.GetTrackingIOEvent("Other"), std::nullopt);
  EXPECT_EQ(config.GetThinkingdatEvent("LoadConfig_Success"), std::nullopt);
}

// Having an instance and being able to start are different things. A readable object without
// localized entries gives an instance, yet the start check still refuses it.
TEST_F(AppConfigTest, AnUnreadableFileLeavesNoInstanceAndTheGameRefusesToStart) {
  struct Case {
    const char* name;
    std::optional<std::string> text;
    bool instance;
    bool startable;
  };
  const std::vector<Case> cases = {
      {"missing", std::nullopt, false, false},
      {"not JSON", "{\"localizedConfigs\": [", false, false},
      {"not an object", "[1, 2]", false, false},
      {"no localized entry", "{\"channelID\": \"x\"}", true, false},
      {"usable", json{{"localizedConfigs", Localized({"en"})}}.dump(), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the reset, Instance() could hand out the configuration of the previous case instead
    // of reading the file again.
    AppConfig::Reset();
    logs_.Clear();
    // Removed even when a new text follows, so that the "missing" case can't find a file written
    // earlier.
    std::filesystem::remove(assets_.root() / "Configs" / "AppConfig.json");
    if (c.text) assets_.WriteAppConfig(*c.text);
    EXPECT_EQ(AppConfig::Instance() != nullptr, c.instance);
    EXPECT_EQ(NewLogic::Config::GameConfigManager::CheckAppConfig(), c.startable);
    if (!c.startable) {
      EXPECT_TRUE(logs_.Has("the game cannot start"));
    }
  }
  // The packaged file is good.
  engine::Resources::SetRoot("");
  // The instance still comes from the test folder, so it must go before the packaged file can be
  // read.
  AppConfig::Reset();
  EXPECT_TRUE(NewLogic::Config::GameConfigManager::CheckAppConfig());
}

// One launch: an engine on the data folder, the desktop host declaring the channel meta-data.
struct Launch {
  // The order matters: the engine is started first, then the settings are written, and the host is
  // created last so that it finds them. Clearing the meta-data makes an absent channelMeta really
  // mean that no channel is declared.
  Launch(const std::string& dataDir, const std::optional<std::string>& channelMeta) {
    testing_support::HeadlessOptions options;
    options.dataDir = dataDir;
    game = std::make_unique<testing_support::HeadlessGame>(options);
    engine::HostSettings settings = engine::HostSettings::Load(engine::HostSettings::DefaultPath());
    settings.metaData.clear();
    if (channelMeta) settings.metaData["TVChannelID"] = *channelMeta;
    settings.Save(engine::HostSettings::DefaultPath());
    host = std::make_unique<engine::DesktopHost>(game->runtime(), engine::DesktopHostOptions{dataDir, {}});
  }
  // The host works on the game's runtime, so it must go first.
  ~Launch() {
    host.reset();
    game.reset();
  }
  std::unique_ptr<testing_support::HeadlessGame> game;
  std::unique_ptr<engine::DesktopHost> host;
};

// Each case launches twice on one data folder. In the first case "A" is stored at once, and the
// "B" declared later no longer changes the result. Having no declared channel at first is just as
// final: "default" is stored and also beats the later "B".
TEST_F(AppConfigTest, TheChannelOfTheFirstLaunchStaysForTheInstallation) {
  struct Case {
    const char* name;
    std::optional<std::string> firstMeta;
    std::optional<std::string> laterMeta;
    const char* configured;
    const char* channel;
  };
  const std::vector<Case> cases = {
      {"the host's channel sticks", "A", "B", "default", "A"},
      {"no host channel at first: the configured one sticks", std::nullopt, "B", "default", "default"},
      {"an empty host channel counts as none", "", "", "store", "store"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir data("kestrel-channel");
    for (const auto& meta : {c.firstMeta, c.laterMeta}) {
      Launch launch(data.str(), meta);
      // A new configuration per launch, so that only the stored preference can carry the channel
      // over.
      AppConfig config;
      config.channelID = c.configured;
      // Must run before the check of channelID below, because this call is what writes the
      // declared channel into that field.
      EXPECT_EQ(config.GetChannelID(), c.channel);
      // A declared channel replaces the configured one, even when the stored one wins.
      EXPECT_EQ(config.channelID, meta && !meta->empty() ? *meta : c.configured);
      launch.game->Frames(1);
      EXPECT_EQ(engine::PlayerPrefs::GetString(AppConfig::CHANNEL_ID_KEY), c.channel);
    }
  }
}

}  // namespace
}  // namespace config_test
