// The development server's ad switch end to end: the game's ad network reads it before each
// load, so an operator can make the game's ads fill, never fill, fail with a code or be slow.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "ads/ad_manager.h"
#include "ads/ad_utils.h"
#include "ads_test_env.h"
#include "engine/net/http_client.h"
#include "support/ad_driver.h"
#include "support/devserver_process.h"
#include "support/local_server.h"

namespace ads_test {
namespace {

using engine::AdFormat;
using nlohmann::json;
using testing_support::kTestRewardUnit;

// Blocks until the reply is there, so a change made by one call is in force before the next step
// of the test.
engine::HttpResponse Admin(testing_support::DevServer& server, const std::string& method,
                           const std::string& body = "") {
  engine::HttpRequest request;
  request.method = method;
  request.url = server.Url("/admin/ads");
  request.headers = {{"Content-Type", "application/json"}};
  request.body = body;
  return engine::HttpClient::SendSync(request);
}

class AdSwitchTest : public AdsTest {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running, so a server that did not start
  // gives one clear error.
  void SetUp() override { ASSERT_TRUE(server_.ok()) << server_.error(); }
  // Kept out of SetUp because the tests first set the switch or stop the server, and the first
  // load must already meet that state.
  void StartAds() {
    AdConfig max = testing_support::TestMaxAdConfig();
    max.desktopNetwork["switchUrl"] = server_.Url("/admin/ads");
    ads()->InitAd({max}, GameConfigWith([](auto& c) { c.adLoadInterval = 1; }));
  }
  engine::DesktopAdNetwork::UnitStatus Reward() {
    return driver_.network().Status(AdFormat::Rewarded, kTestRewardUnit);
  }

  testing_support::DevServer server_;
  testing_support::AdDriver driver_{*game_};
};

TEST_F(AdSwitchTest, TheAdminEndpointKeepsTheSwitchAndRefusesBadChanges) {
  engine::HttpResponse r = Admin(server_, "GET");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(json::parse(r.body), (json{{"fill", "config"}, {"errorCode", 204}, {"latencyMs", -1}}));
  r = Admin(server_, "POST", R"({"fill": "fail", "errorCode": -1009})");
  EXPECT_EQ(r.status, 200);
  // A change may name some of the fields: this one sets the latency, and the reply still carries
  // the fill and the code of the post before.
  r = Admin(server_, "POST", R"({"latencyMs": 250})");
  EXPECT_EQ(json::parse(r.body), (json{{"fill", "fail"}, {"errorCode", -1009}, {"latencyMs", 250}}));
  // An unknown word, a negative latency, text that is not JSON and nested arrays are each refused
  // with 400. The latency read afterwards is still 250, so the refused -7 left no trace.
  for (const char* bad : {R"({"fill": "often"})", R"({"latencyMs": -7})", "not json", R"([[[[[[[1]]]]]]])"}) {
    r = Admin(server_, "POST", bad);
    EXPECT_EQ(r.status, 400) << bad;
  }
  EXPECT_EQ(json::parse(Admin(server_, "GET").body)["latencyMs"], 250);
  EXPECT_TRUE(server_.WaitForLine("[admin] POST /admin/ads"));
}

TEST_F(AdSwitchTest, NeverFillMeansNotReadyFailWithACodeReportsItAndAlwaysFillBringsAdsBack) {
  ASSERT_EQ(Admin(server_, "POST", R"({"fill": "never"})").status, 200);
  StartAds();
  ASSERT_TRUE(driver_.RunUntil([this] { return Reward().failures >= 2; }));
  // The post set no code, so the failures carry the switch's default, the 204 seen in the endpoint
  // test.
  EXPECT_EQ(Reward().lastErrorCode, 204);
  EXPECT_FALSE(ads()->canShowRewardAd(true));
  EXPECT_FALSE(ads()->canShowInterstitialAd());
  int fallbacks = 0;
  TovarGames::ad::AdUtils::ShowAD(std::make_shared<TovarGames::ad::AdShowListener>(), "WatchAD", false,
                                  [&] { ++fallbacks; });
  EXPECT_EQ(fallbacks, 1);

  ASSERT_EQ(Admin(server_, "POST", R"({"fill": "fail", "errorCode": 7})").status, 200);
  // The running game picks up the change without a restart, since the switch is read again before
  // a later load. The wait covers loads still answered the old way.
  ASSERT_TRUE(driver_.RunUntil([this] { return Reward().lastErrorCode == 7; }));
  EXPECT_TRUE(logs_.Has("MaxRewardCallback onRewardedVideoAdLoadFail 7"));

  // Replaces the failing mode and sets a delay; the log line below quotes the 300 ms, which shows
  // that both fields arrived.
  ASSERT_EQ(Admin(server_, "POST", R"({"fill": "always", "latencyMs": 300})").status, 200);
  ASSERT_TRUE(driver_.RunUntilReady(AdFormat::Rewarded));
  EXPECT_TRUE(ads()->canShowRewardAd(true));
  EXPECT_EQ(logs_.Starting("Ad network: rewarded 'test-reward' filled after 300 ms").size(), 1u);
}

TEST_F(AdSwitchTest, ASwitchThatCannotBeReadLeavesTheNetworkToItsSettingsWithOneWarning) {
  // Stopped before the ads start, so not even the first read of the switch succeeds.
  server_.Stop();
  StartAds();
  ASSERT_TRUE(driver_.RunUntilReady(AdFormat::Rewarded));
  ASSERT_TRUE(driver_.RunUntilReady(AdFormat::Interstitial));
  // Loads of two formats ran into the same dead address, and the warning still appears once, so a
  // missing server does not flood the log.
  EXPECT_EQ(logs_.Starting("Ad network: the ad switch cannot be read").size(), 1u);
}

TEST_F(AdSwitchTest, AnOversizedOrOddSwitchReplyIsRefusedAndLoggedAsAnExcerpt) {
  struct Case {
    const char* name;
    std::string body;
    std::string reason;
  };
  // The first body is one byte over the limit. The second holds a line break, which has to come
  // out as "?" so that the server's text cannot split the log line.
  const std::vector<Case> cases = {
      {"over the limit", std::string(engine::AdSwitch::kMaxBytes + 1, ' '),
       "the reply is larger than " + std::to_string(engine::AdSwitch::kMaxBytes) + " bytes"},
      {"not JSON, with a line break", "fill=always\n" + std::string(200, 'x'), "fill=always?xxx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::LocalServer odd;
    odd.http().Get("/switch", [&c](const httplib::Request&, httplib::Response& res) {
      res.set_content(c.body, "application/json");
    });
    ASSERT_TRUE(odd.Start()) << odd.error();
    // Restart comes first, and a new driver is then built for the game it leaves; the fixture's
    // driver_ was made from the earlier one.
    Restart();
    testing_support::AdDriver driver(*game_);
    AdConfig max = testing_support::TestMaxAdConfig();
    max.desktopNetwork["switchUrl"] = odd.Url("/switch");
    logs_.Clear();
    ads()->InitAd({max}, GameConfigWith([](auto& cfg) { cfg.adLoadInterval = 1; }));
    // Ads still fill, so a refused reply leaves the network on its own settings, as an unreachable
    // server does.
    ASSERT_TRUE(driver.RunUntilReady(AdFormat::Rewarded));
    const std::vector<std::string> warned = logs_.Starting("Ad network: the ad switch cannot be read");
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_NE(warned[0].find(c.reason), std::string::npos) << warned[0];
    // The second body alone is over 200 characters, and the first is as long as the limit allows
    // plus one. The bound keeps the warning to an excerpt.
    EXPECT_LT(warned[0].size(), 400u) << warned[0];
  }
}

}  // namespace
}  // namespace ads_test
