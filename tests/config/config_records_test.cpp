// Configuration records read from JSON: every key with its default, keys laid over defaults,
// unknown keys ignored, wrong types rejected per key, and the getters library code reads.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "config/ad_config.h"
#include "config/app_config.h"
#include "config/default_game_config.h"
#include "config/game_config.h"
#include "config/localized_config.h"
#include "config/red_packet_config.h"
#include "config_test_env.h"

namespace config_test {
namespace {

using nlohmann::json;
using NewLogic::Config::GameConfig;
using TovarGames::Config::AdConfig;
using TovarGames::Config::AppConfig;
using TovarGames::Config::DefaultGameConfig;
using TovarGames::Config::LocalizedConfig;
using tovar::RedPacketConfig;

// Same keys, equal values; numbers compared as floats.
void ExpectJsonNear(const json& actual, const json& expected, const std::string& where = "") {
  // Numbers are taken first so that float fields pass: 0.3 stored as a float reads back as about
  // 0.300000012, which differs from the double 0.3 by far less than 1e-6. An integer and a float
  // of equal value also match.
  if (expected.is_number() && actual.is_number()) {
    EXPECT_NEAR(actual.get<double>(), expected.get<double>(), 1e-6) << where;
  } else if (expected.is_object() && actual.is_object()) {
    // Comparing the key sets reports missing and surplus keys in one failure. The loop then
    // descends only into keys present on both sides, so at() cannot throw for a key already
    // reported.
    std::set<std::string> actualKeys;
    std::set<std::string> expectedKeys;
    for (const auto& [key, value] : actual.items()) actualKeys.insert(key);
    for (const auto& [key, value] : expected.items()) expectedKeys.insert(key);
    EXPECT_EQ(actualKeys, expectedKeys) << where;
    for (const auto& [key, value] : expected.items())
      if (actual.contains(key)) ExpectJsonNear(actual.at(key), value, where + "." + key);
  } else if (expected.is_array() && actual.is_array()) {
    // The loop indexes actual by the size of expected, so a length mismatch must stop here. ASSERT
    // returns from this call only; the callers further up go on comparing the other keys.
    ASSERT_EQ(actual.size(), expected.size()) << where;
    // The path grows with the depth, so a failure in the second element of showGame is reported as
    // "GameConfig.showGame[1]".
    for (std::size_t i = 0; i < expected.size(); ++i)
      ExpectJsonNear(actual[i], expected[i], where + "[" + std::to_string(i) + "]");
  } else {
    // Strings, booleans and nulls are compared exactly. Values of different kinds, such as a
    // number against a string, also end up here and fail.
    EXPECT_EQ(actual, expected) << where;
  }
}

// Starts from a default-constructed record and lays the object over it, so whatever the object
// lacks or gets wrong shows up as the default.
template <class R>
R Read(const json& obj) {
  R record;
  record.FromJson(obj);
  return record;
}

// Shared by two checks: as it stands for DefaultGameConfig, and as the base of the larger set
// expected from GameConfig. A changed default here therefore affects both.
const json kDefaultGameConfigDefaults = {
    {"userLabel", "UserA"},
    {"labelRatio", 100},
    {"adLoadInterval", 4},
    {"preloadAdBeforeShow", false},
    {"preloadAdAfterClose", false},
    {"preloadBeforeCheck", false},
    {"openErrorReport", false},
    {"openDataTracker", false},
    {"openDataTrackerBase", false},
    {"openThinkingDataTracker", false},
    {"openManualADLoad", false},
    {"atadInfoParameters", json::array()},
    {"showAtadInfoParameters", false},
    {"ReenterAdTime", 3},
    {"interstitialMinInterval", 0},
    {"interstitialAfterRewardInterval", 0},
};

// Each record is written back whole and its key set compared, so a field that is added to a record
// and written by ToJson fails here until its default is listed.
TEST(ConfigRecords, AnEmptyObjectGivesEveryDefault) {
  ExpectJsonNear(Read<DefaultGameConfig>(json::object()).ToJson(), kDefaultGameConfigDefaults, "DefaultGameConfig");

  // GameConfig writes the inherited keys together with its own, so its expectation is a copy of
  // the base set with the extra keys merged in.
  json game = kDefaultGameConfigDefaults;
  game.update(json{
      {"adConfigs", json::array()},
      {"enableReenterAd", true},
      {"openCashRed", true},
      {"notificationOn", false},
      {"testNotificationTime", -1},
      {"isReal2048", false},
      {"autoEnter", false},
      {"showGame", {0, 1}},
      {"continueCount", 1},
      {"shooterMinCanShowRedNum", 16},
      {"shooterRedTime", 2.0},
      {"rateUsByPlayCount", 10},
      {"rateUsByRedCount", 2},
      {"minSwipeDist", 20.0},
      {"minSwipSpeed", 90.0},
      {"itemAppearTime", 0.3},
      {"oneStepSpeed", 0.174},
      {"twoStepSpeed", 0.174},
      {"threeStepSpeed", 0.174},
      {"mergeChangeSizeWaitDownTime", 0.03},
      {"mergeChangeSizeDownTime", 0.1},
  });
  const GameConfig config = Read<GameConfig>(json::object());
  ExpectJsonNear(config.ToJson(), game, "GameConfig");
  // An unset optional is not written at all: the expected keys above have no "redPacketConfig",
  // and a null in its place would fail the key comparison.
  EXPECT_FALSE(config.redPacketConfig.has_value());

  // The optional redPacketServerUrl has no row here because it is unset by default and so is not
  // written.
  ExpectJsonNear(Read<RedPacketConfig>(json::object()).ToJson(),
                 json{{"isOpenRedEnvelope", false},
                      {"isOpenPhoneWheel", false},
                      {"debugOn", false},
                      {"isForceOpenRed", true},
                      {"isADSuccessCountTime", false},
                      {"getRedPacketSuccessInterval", 50.0},
                      {"getRedPacketFailInterval", 30.0},
                      {"getRedPacketWaitInterval", 20.0},
                      {"firstRedPacketInterval", 15.0},
                      {"redPacketCloseEventNum", 3},
                      {"redPacketOpenEventNum", 5},
                      {"isAbroad", false},
                      {"fakerPacketName", ""},
                      {"showGetEffect", false},
                      {"winnersUrl", RedPacketConfig::kDefaultWinnersUrl},
                      {"abroadCloseRedCpInterval", 1},
                      {"red2_isOpenRedRain", false},
                      {"red2_isOpenSign", false},
                      {"red2_isOpenLottery", false}},
                 "RedPacketConfig");

  // Two defaults are not empty, zero or false: enableReenterAd is true and reportInterval is 60.
  // An ad network that omits these keys therefore still gets them.
  ExpectJsonNear(Read<AdConfig>(json::object()).ToJson(),
                 json{{"adID", ""},           {"enableInterstitial", false}, {"enableReward", false},
                      {"enableBanner", false}, {"enableNative", false},      {"enableSplash", false},
                      {"enableReenterAd", true}, {"appID", ""},              {"appKey", ""},
                      {"rewardID", ""},       {"interstitialID", ""},       {"bannerID", ""},
                      {"splashID", ""},       {"debug", false},             {"loadTimeout", 0},
                      {"enableErrorReport", false}, {"reportInterval", 60}, {"isIgnoreReady", false},
                      {"isIgnoreBusy", false}, {"nativeID", ""},            {"testDevices", ""},
                      {"extraInfo", ""}},
                 "AdConfig");

  // Here channelID starts as "default" and isRequestPermission as true; the other fields start
  // empty or false.
  ExpectJsonNear(Read<AppConfig>(json::object()).ToJson(),
                 json{{"localizedConfigs", json::array()},
                      {"channelID", "default"},
                      {"applicationID", ""},
                      {"adjustKey", ""},
                      {"appFlyersKey", ""},
                      {"trackingIOKey", ""},
                      {"trackingIOManualInit", false},
                      {"thinkingdataKey", ""},
                      {"thinkingdataUrl", ""},
                      {"thinkingdataAppcode", ""},
                      {"RangersAppLogId", ""},
                      {"thinkingdatEvent", json::array()},
                      {"trackingIOEvent", json::array()},
                      {"isRequestPermission", true}},
                 "AppConfig");

  ExpectJsonNear(Read<LocalizedConfig>(json::object()).ToJson(),
                 json{{"lang", ""},
                      {"configURL", ""},
                      {"talkingDataKey", ""},
                      {"logo", ""},
                      {"iosLangName", ""},
                      {"applicationName", ""}},
                 "LocalizedConfig");
}

// Each case reads a fresh record, so none depends on the one before. For an integer field, 2.0 is
// accepted as 2 because nothing is lost, while 2.5 has a fraction and 1e20 is out of range, so
// both leave continueCount at 1.
TEST(ConfigRecords, KeysAreLaidOverTheDefaults) {
  struct Case {
    const char* text;
    // A failed ASSERT inside the function returns from that function only, so the remaining cases
    // still run.
    std::function<void(const GameConfig&)> check;
  };
  const Case cases[] = {
      {R"({"continueCount": 3, "unknownKey": {"deep": [1, 2]}})",
       [](const GameConfig& c) {
         // The unknown key holds a nested object, and neither it nor its contents disturb the
         // known key beside it.
         EXPECT_EQ(c.continueCount, 3);
         EXPECT_EQ(c.userLabel, "UserA");
         EXPECT_TRUE(c.openCashRed);
       }},
      // An integer is a valid float value.
      {R"({"shooterRedTime": 3, "minSwipeDist": 12.5})",
       [](const GameConfig& c) {
         EXPECT_FLOAT_EQ(c.shooterRedTime, 3.0f);
         EXPECT_FLOAT_EQ(c.minSwipeDist, 12.5f);
       }},
      {R"({"continueCount": 2.0})", [](const GameConfig& c) { EXPECT_EQ(c.continueCount, 2); }},
      // Wrong types keep the default of that key only.
      {R"({"labelRatio": "50", "adLoadInterval": 9})",
       [](const GameConfig& c) {
         // The string "50" is not converted to a number, so labelRatio stays at 100, while the
         // valid 9 in the same object is still applied.
         EXPECT_EQ(c.labelRatio, 100);
         EXPECT_EQ(c.adLoadInterval, 9);
       }},
      {R"({"continueCount": 2.5})", [](const GameConfig& c) { EXPECT_EQ(c.continueCount, 1); }},
      {R"({"continueCount": 1e20})", [](const GameConfig& c) { EXPECT_EQ(c.continueCount, 1); }},
      {R"({"openCashRed": 0})", [](const GameConfig& c) { EXPECT_TRUE(c.openCashRed); }},
      {R"({"continueCount": null, "redPacketConfig": null})",
       [](const GameConfig& c) {
         // A null counts as no value: the integer keeps its default and the optional record stays
         // unset instead of being created with defaults.
         EXPECT_EQ(c.continueCount, 1);
         EXPECT_FALSE(c.redPacketConfig.has_value());
       }},
      {R"({"showGame": [1, "x"]})", [](const GameConfig& c) { EXPECT_EQ(c.showGame, (std::vector<int>{0, 1})); }},
      {R"({"showGame": [1, 0]})",
       [](const GameConfig& c) {
         // The list is indexed by game and a nonzero number means shown: [1, 0] shows entry 0 and
         // hides entry 1, the reverse of the default [0, 1].
         EXPECT_TRUE(c.showGameEntry(0));
         EXPECT_FALSE(c.showGameEntry(1));
       }},
      {R"({"showGame": [1]})",
       [](const GameConfig& c) {
         // A given list replaces the default instead of being merged into it. With [1], index 1
         // lies past the end and reads as false; had the default's second element survived, it
         // would be true.
         EXPECT_TRUE(c.showGameEntry(0));
         EXPECT_FALSE(c.showGameEntry(1));
       }},
      // Nested records start from their own defaults.
      {R"({"redPacketConfig": {"isOpenRedEnvelope": true, "newKey": 1}})",
       [](const GameConfig& c) {
         // ASSERT guards the dereferences below, which would be undefined on an empty optional.
         ASSERT_TRUE(c.redPacketConfig.has_value());
         EXPECT_TRUE(c.redPacketConfig->isOpenRedEnvelope);
         // This key is absent from the nested object, so true can only come from the nested
         // record's own default.
         EXPECT_TRUE(c.redPacketConfig->isForceOpenRed);
         EXPECT_FALSE(c.redPacketConfig->redPacketServerUrl.has_value());
         EXPECT_EQ(c.redPacketConfig->winnersUrl, RedPacketConfig::kDefaultWinnersUrl);
       }},
      {R"({"adConfigs": [{"adID": "debug", "extra": 1}, {"adID": "max", "rewardID": "a,b"}]})",
       [](const GameConfig& c) {
         // The elements are indexed below, so a wrong size has to end the check here.
         ASSERT_EQ(c.adConfigs.size(), 2u);
         EXPECT_EQ(c.adConfigs[0].adID, "debug");
         EXPECT_TRUE(c.adConfigs[0].enableReenterAd);
         EXPECT_EQ(c.adConfigs[0].reportInterval, 60);
         EXPECT_EQ(c.adConfigs[1].getRewardIDs(), (std::vector<std::string>{"a", "b"}));
       }},
      // A list with one bad element is rejected whole.
      {R"({"adConfigs": [{"adID": "debug"}, 7]})", [](const GameConfig& c) { EXPECT_TRUE(c.adConfigs.empty()); }},
      // Accepted keys nothing acts on are kept as they are.
      {R"({"debugOn": true, "Urls": ["a"]})",
       [](const GameConfig& c) {
         // These fields hold raw JSON, so a boolean and an array are both kept without any type
         // check.
         EXPECT_EQ(c.debugOn, json(true));
         EXPECT_EQ(c.Urls, json::array({"a"}));
       }},
  };
  for (const Case& c : cases) {
    // The JSON text doubles as the name of the case in failure output.
    SCOPED_TRACE(c.text);
    c.check(Read<GameConfig>(json::parse(c.text)));
  }
}

TEST(ConfigRecords, AWrongTypeIsLoggedWithItsKey) {
  // Must exist before the read, since the rejection is logged while the record is being filled.
  // The record itself is not needed and is dropped.
  LogCapture logs;
  Read<GameConfig>(json::parse(R"({"labelRatio": "50"})"));
  EXPECT_TRUE(logs.Has("\"labelRatio\""));
}

TEST(ConfigRecords, TheInterfaceReadsTheFieldOfTheSameMeaning) {
  // Every field away from its default, and the look-alike inert key set the other way.
  const GameConfig c = Read<GameConfig>(json::parse(R"({
    "userLabel": "UserQ", "labelRatio": 7, "adLoadInterval": 9,
    "preloadAdBeforeShow": true, "preloadAdAfterClose": true, "preloadBeforeCheck": true,
    "preloadAdBeforeCheck": false, "openErrorReport": true, "openDataTracker": true,
    "openDataTrackerBase": true, "openThinkingDataTracker": true, "openManualADLoad": true,
    "showAtadInfoParameters": true, "atadInfoParameters": ["network", "unit"], "ReenterAdTime": 11
  })"));
  // The getters are called through the interface, the way library code sees a configuration, so
  // this also checks that GameConfig's values are reached from there.
  const TovarGames::Config::IGameConfig& i = c;
  EXPECT_EQ(i.getUserLabel(), "UserQ");
  // The numbers 7, 9 and 11 all differ, so a getter wired to another numeric field would fail.
  EXPECT_EQ(i.getLabelRatio(), 7);
  EXPECT_EQ(i.getAdLoadInterval(), 9);
  EXPECT_TRUE(i.shouldPreloadAdBeforeShow());
  EXPECT_TRUE(i.shouldPreloadAdAfterClose());
  // Follows preloadBeforeCheck, which is true. The similarly named preloadAdBeforeCheck is false
  // in the text, so a getter that read it by mistake would fail here.
  EXPECT_TRUE(i.shouldPreLoadBeforeCheck());
  EXPECT_TRUE(i.shouldOpenErrorReport());
  EXPECT_TRUE(i.shouldOpenDataTracker());
  EXPECT_TRUE(i.shouldOpenDataTrackerBase());
  EXPECT_TRUE(i.shouldOpenThinkingDataTracker());
  EXPECT_TRUE(i.shouldOpenADManualLoad());
  EXPECT_TRUE(i.getShowAtadInfoParameters());
  EXPECT_EQ(i.getAtadInfoParameters(), (std::vector<std::string>{"network", "unit"}));
  EXPECT_EQ(i.getReenterAdTime(), 11);

  // Each boolean getter follows its own key only.
  const GameConfig onlyErrorReport = Read<GameConfig>(json::parse(R"({"openErrorReport": true})"));
  // With every boolean getter expected to be true above, two that had their fields swapped would
  // still pass. With a single key set, a getter reading openErrorReport by mistake shows up as
  // true.
  EXPECT_TRUE(onlyErrorReport.shouldOpenErrorReport());
  EXPECT_FALSE(onlyErrorReport.shouldOpenDataTracker());
  EXPECT_FALSE(onlyErrorReport.shouldOpenDataTrackerBase());
  EXPECT_FALSE(onlyErrorReport.shouldPreLoadBeforeCheck());
}

// Compares the JSON of both records, which alone would miss a field that ToJson leaves out, since
// it would be absent on both sides. The checks on the copy against known values of the first
// fixture entry cover that for continueCount and the ad network.
TEST(ConfigRecords, AWrittenRecordReadsBackTheSame) {
  const GameConfig original = Read<GameConfig>(json::parse(ReadFile(Fixture("remote_group.json")))["configs"][0]);
  const GameConfig copy = Read<GameConfig>(original.ToJson());
  ExpectJsonNear(copy.ToJson(), original.ToJson());
  EXPECT_EQ(copy.continueCount, 7);
  // ASSERT, because the element is accessed next.
  ASSERT_EQ(copy.adConfigs.size(), 1u);
  EXPECT_EQ(copy.adConfigs[0].appID, "remote-app");
}

// A text always gives one part more than it has commas. So "" yields one empty ID rather than an
// empty list, and "a," yields "a" and an empty ID; callers have to expect empty parts.
TEST(AdConfigIds, AreSplitAtCommas) {
  struct Case {
    const char* ids;
    std::vector<std::string> parts;
  };
  for (const Case& c : {Case{"", {""}}, Case{"a", {"a"}}, Case{"a,b,c", {"a", "b", "c"}}, Case{"a,", {"a", ""}}}) {
    SCOPED_TRACE(c.ids);
    AdConfig config;
    // Both fields get the same text because both getters must split by the same rule.
    config.rewardID = c.ids;
    config.interstitialID = c.ids;
    EXPECT_EQ(config.getRewardIDs(), c.parts);
    EXPECT_EQ(config.getInterstitialIDs(), c.parts);
  }
  AdConfig config;
  // The default loadTimeout of 0 means that no timeout is set, so the check is false; the value 5
  // turns it on.
  EXPECT_FALSE(config.checkLoadTimeout());
  config.loadTimeout = 5;
  EXPECT_TRUE(config.checkLoadTimeout());
}

}  // namespace
}  // namespace config_test
