// The ad network's settings, its runtime switch and the bounded JSON reading they rely on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/ads/ad_network_settings.h"
#include "engine/ads/ad_switch.h"
#include "engine/json/bounded_json.h"
#include "support/deep_json.h"
#include "support/log_recorder.h"

namespace {

using nlohmann::json;

// Builds deeply nested arrays, so that Nested(2) gives "[[1]]", for tests of how ad settings and
// the runtime switch are read from JSON. The settings reader keeps going after a bad value: it
// warns, keeps that key's default and still returns an object. The switch parser is stricter and
// returns nothing but a reason, while keys missing from a valid text come from the base it is
// given.
std::string Nested(int levels) { return std::string(levels, '[') + "1" + std::string(levels, ']'); }

TEST(AdNetworkSettings, ReadsEveryKeyAndKeepsTheDefaultOfABadOne) {
  testing_support::LogRecorder logs;
  const engine::AdNetworkSettings good = engine::AdNetworkSettings::FromJson(json{
      {"latencyMs", 250},
      {"fillRate", 0.5},
      {"errorCodes", {204, -1009}},
      {"expirySeconds", 60},
      {"rewardVideoSeconds", 4.5},
      {"rewardCloseAfterSeconds", 1},
      {"interstitialCloseAfterSeconds", 0},
      {"switchUrl", "http://127.0.0.1:1/admin/ads"},
      {"seed", 9},
  });
  EXPECT_EQ(good.latencyMs, 250);
  EXPECT_DOUBLE_EQ(good.fillRate, 0.5);
  EXPECT_EQ(good.errorCodes, (std::vector<int>{204, -1009}));
  EXPECT_EQ(good.expirySeconds, 60);
  EXPECT_FLOAT_EQ(good.rewardVideoSeconds, 4.5f);
  EXPECT_FLOAT_EQ(good.rewardCloseAfterSeconds, 1.0f);
  // Zero is allowed here, whereas a reward video of 0 s and a negative closing time are among the
  // refused values below.
  EXPECT_FLOAT_EQ(good.interstitialCloseAfterSeconds, 0.0f);
  EXPECT_EQ(good.switchUrl, "http://127.0.0.1:1/admin/ads");
  EXPECT_EQ(good.seed, 9u);
  EXPECT_TRUE(logs.Texts(engine::LogLevel::Warning).empty());

  const engine::AdNetworkSettings defaults;
  struct Case {
    json obj;
    const char* key;
  };
  // Every entry holds one bad key, so exactly one warning naming that key is expected. In {204,
  // "x"} a single bad element makes the whole list fall back to the default.
  const std::vector<Case> bad = {
      {{{"latencyMs", -5}}, "latencyMs"},
      {{{"latencyMs", "fast"}}, "latencyMs"},
      {{{"fillRate", 1.5}}, "fillRate"},
      {{{"errorCodes", json::array()}}, "errorCodes"},
      {{{"errorCodes", {204, "x"}}}, "errorCodes"},
      {{{"expirySeconds", 0}}, "expirySeconds"},
      {{{"rewardVideoSeconds", 0}}, "rewardVideoSeconds"},
      {{{"interstitialCloseAfterSeconds", -1}}, "interstitialCloseAfterSeconds"},
      {{{"switchUrl", "file:///etc/passwd"}}, "switchUrl"},
  };
  for (const Case& c : bad) {
    logs.Clear();
    const engine::AdNetworkSettings s = engine::AdNetworkSettings::FromJson(c.obj);
    // Comparing the JSON forms covers the other settings as well, so a bad key cannot quietly
    // disturb its neighbours.
    EXPECT_EQ(s.ToJson(), defaults.ToJson()) << c.obj.dump();
    ASSERT_EQ(logs.Texts(engine::LogLevel::Warning).size(), 1u) << c.obj.dump();
    EXPECT_NE(logs.Texts(engine::LogLevel::Warning)[0].find(c.key), std::string::npos);
  }

  logs.Clear();
  // Fifty levels are too deep, so the text as a whole is refused with one log line and the
  // defaults come back.
  EXPECT_EQ(engine::AdNetworkSettings::FromText(Nested(50)).ToJson(), defaults.ToJson());
  EXPECT_EQ(logs.Starting("Ad network settings refused").size(), 1u);
}

TEST(AdSwitch, AppliesTheKeysOfATextOnTopOfABaseAndRefusesBadOnes) {
  const engine::AdSwitch base{engine::AdFill::Fail, 7, 300};
  const auto partial = engine::AdSwitch::Parse(R"({"fill": "never"})", base);
  ASSERT_TRUE(partial);
  // The text names just the fill, so 7 and 300 are carried over from the base.
  EXPECT_EQ(*partial, (engine::AdSwitch{engine::AdFill::Never, 7, 300}));
  // A latency of -1 is accepted here, while -2 is refused in the list below.
  const auto full = engine::AdSwitch::Parse(R"({"fill": "config", "errorCode": -1009, "latencyMs": -1})", base);
  ASSERT_TRUE(full);
  EXPECT_EQ(*full, (engine::AdSwitch{engine::AdFill::Config, -1009, -1}));
  // ToJson writes out enough to rebuild the same switch, even over a base with different values.
  EXPECT_EQ(engine::AdSwitch::Parse(full->ToJson().dump(), base), full);

  // In order: an unknown word, a fractional code, a latency below -1, a root that is no object,
  // too deep nesting, and text that is not JSON.
  for (const char* text : {R"({"fill": "sometimes"})", R"({"errorCode": 1.5})", R"({"latencyMs": -2})", "[1]",
                           R"({"a": [[[[[1]]]]]})", "nope"}) {
    // Declared inside the loop, so a reason left by one text cannot pass for the reason of the
    // next.
    std::string why;
    EXPECT_FALSE(engine::AdSwitch::Parse(text, base, &why)) << text;
    EXPECT_FALSE(why.empty()) << text;
  }
}

}  // namespace
