// The configuration files packed with the game: they parse, every key they use is one the
// records know (a misspelt key would silently fall back to its default), and they set every
// key the game acts on.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "config/app_config.h"
#include "config/game_config.h"
#include "config/game_config_group.h"
#include "config_test_env.h"
#include "core/composite_format.h"
#include "engine/ads/ad_network_settings.h"
#include "support/log_recorder.h"

namespace config_test {
namespace {

using nlohmann::json;
using NewLogic::Config::GameConfig;
using TovarGames::Config::AdConfig;
using TovarGames::Config::AppConfig;
using TovarGames::Config::GameConfigGroup;
using TovarGames::Config::LocalizedConfig;

// Every key a record reads.
template <class R>
std::set<std::string> KnownKeys() {
  R record;
  std::set<std::string> keys;
  R::Fields(record, [&keys](std::string_view key, auto&) { keys.emplace(key); });
  return keys;
}

// The keys of a record that carry a default of their own (the inert ones have none).
template <class R>
std::set<std::string> KeysWithDefaults() {
  std::set<std::string> keys;
  const json written = R().ToJson();
  for (const auto& [key, value] : written.items()) keys.insert(key);
  return keys;
}

void ExpectOnlyKnownKeys(const json& obj, const std::set<std::string>& known, const std::string& where) {
  for (const auto& [key, value] : obj.items()) EXPECT_TRUE(known.contains(key)) << where << ": unknown key " << key;
}

void ExpectAllKeys(const json& obj, const std::set<std::string>& needed, const std::string& where) {
  for (const std::string& key : needed) EXPECT_TRUE(obj.contains(key)) << where << ": no value for " << key;
}

json PackagedJson(const std::string& relative) {
  const std::string text = ReadFile(PackagedAssets() / relative);
  return json::parse(text);
}

TEST(PackagedGameConfig, IsAGroupOfTwoLabelledEntriesWithEveryKey) {
  const json root = PackagedJson("Configs/GameConfig/GameConfig.json");
  ExpectOnlyKnownKeys(root, KnownKeys<GameConfigGroup<GameConfig>>(), "group");

  std::string error;
  const auto group = GameConfigGroup<GameConfig>::Parse(root.dump(), error);
  ASSERT_TRUE(group) << error;
  ASSERT_EQ(group->configs.size(), 2u);
  EXPECT_NE(group->configs[0].userLabel, group->configs[1].userLabel);
  EXPECT_EQ(group->configs[0].labelRatio + group->configs[1].labelRatio, 100);

  std::set<std::string> needed = KeysWithDefaults<GameConfig>();
  needed.insert("redPacketConfig");
  for (std::size_t i = 0; i < root["configs"].size(); ++i) {
    const json& entry = root["configs"][i];
    const std::string where = "configs[" + std::to_string(i) + "]";
    ExpectOnlyKnownKeys(entry, KnownKeys<GameConfig>(), where);
    ExpectAllKeys(entry, needed, where);
    ExpectOnlyKnownKeys(entry["redPacketConfig"], KnownKeys<tovar::RedPacketConfig>(), where + ".redPacketConfig");
    ExpectAllKeys(entry["redPacketConfig"], KeysWithDefaults<tovar::RedPacketConfig>(), where + ".redPacketConfig");

    // One ad network, the mediation SDK (the desktop ad network), with every key set and its
    // settings read without a complaint.
    ASSERT_EQ(entry["adConfigs"].size(), 1u) << where;
    const json& ad = entry["adConfigs"][0];
    ExpectOnlyKnownKeys(ad, KnownKeys<AdConfig>(), where + ".adConfigs[0]");
    EXPECT_EQ(ad.value("adID", ""), "max") << where;
    const GameConfig& config = group->configs[i];
    EXPECT_TRUE(config.adConfigs[0].enableReward && config.adConfigs[0].enableInterstitial) << where;
    testing_support::LogRecorder logs;
    const engine::AdNetworkSettings network = engine::AdNetworkSettings::FromJson(config.adConfigs[0].desktopNetwork);
    EXPECT_TRUE(logs.Texts(engine::LogLevel::Warning).empty()) << where;
    EXPECT_EQ(network.switchUrl, "http://127.0.0.1:8765/admin/ads") << where;
    EXPECT_EQ(config.showGame.size(), 2u) << where;
    ASSERT_TRUE(config.redPacketConfig && config.redPacketConfig->redPacketServerUrl) << where;
    EXPECT_FALSE(config.redPacketConfig->redPacketServerUrl->empty()) << where;
  }
}

TEST(PackagedAppConfig, PointsBothLanguagesAtTheLocalServer) {
  const json root = PackagedJson("Configs/AppConfig.json");
  ExpectOnlyKnownKeys(root, KnownKeys<AppConfig>(), "AppConfig");
  AppConfig config;
  config.FromJson(root);
  EXPECT_EQ(config.channelID, "default");
  EXPECT_EQ(config.trackingIOEvent.size() % 2, 0u);
  EXPECT_EQ(config.thinkingdatEvent.size() % 2, 0u);

  std::set<std::string> langs;
  for (const json& entry : root["localizedConfigs"]) ExpectOnlyKnownKeys(entry, KnownKeys<LocalizedConfig>(), "lang");
  for (const LocalizedConfig& entry : config.localizedConfigs) {
    SCOPED_TRACE(entry.lang);
    langs.insert(entry.lang);
    EXPECT_EQ(entry.configURL.rfind("http://127.0.0.1:8765/config?", 0), 0u) << entry.configURL;
    // Both format arguments are used, so every attempt is a distinct address.
    const std::string url = TovarGames::Config::FormatComposite(entry.configURL, {"VERSION", "1234567"});
    EXPECT_NE(url.find("VERSION"), std::string::npos) << url;
    EXPECT_NE(url.find("1234567"), std::string::npos) << url;
  }
  EXPECT_EQ(langs, (std::set<std::string>{"cn", "en"}));
}

}  // namespace
}  // namespace config_test
