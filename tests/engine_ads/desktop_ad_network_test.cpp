// The desktop ad network: loads on its own thread, fills, failures and expiry, readiness, and
// the answers to shows that cannot happen.
#include "engine/ads/desktop_ad_network.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ads_test_env.h"
#include "support/ad_driver.h"
#include "support/engine_fixture.h"
#include "support/log_recorder.h"

namespace engine_ads_test {
namespace {

using engine::AdFormat;
using testing_support::AdDriver;
using testing_support::HeadlessGame;
using testing_support::TestNetworkSettings;

// Loads, failures, expiry and refused shows are driven through the network's public calls and
// judged by the notices, their thread and the per-unit status counters. A load is requested on the
// main thread and answered on the network's own, after a latency measured in game time, so frames
// must run before a delayed answer can come. WaitForLoads then joins the two sides before anything
// is compared. Shows are answered on the main thread, never within the call itself.
constexpr const char* kReward = "reward-unit";
constexpr const char* kInterstitial = "interstitial-unit";
// An upper limit for real waiting; a wait returns as soon as the loads are finished.
constexpr auto kWait = std::chrono::seconds(5);

class DesktopAdNetworkTest : public ::testing::Test {
 protected:
  engine::DesktopAdNetwork& ads() { return game_.engine().ads(); }
  HeadlessGame game_;
  // Declared after the game it subscribes to, so it is built later and destroyed earlier.
  NoticeLog notices_{game_.engine().ads()};
};

TEST_F(DesktopAdNetworkTest, ALoadAnswersOnTheSdkThreadAfterItsLatencyInGameTimeAndStaysReadyUntilShown) {
  engine::AdNetworkSettings s = TestNetworkSettings();
  s.latencyMs = 500;
  StartNetwork(ads(), s);
  EXPECT_EQ(engine::MediationSdk::Current(), &ads());

  // Headless, the answer comes at the first frame at least 0.5 s of game time after the request,
  // however fast or slow the machine runs.
  const double asked = game_.runtime().unscaledTime;
  ads().LoadRewardedAd(kReward);
  EXPECT_FALSE(ads().IsRewardedAdReady(kReward));
  EXPECT_TRUE(ads().Status(AdFormat::Rewarded, kReward).loading);
  // The wait lasts 50 ms of real time but runs no frame, so the game clock, and with it the
  // latency, stands still.
  EXPECT_FALSE(ads().WaitForLoads(std::chrono::milliseconds(50))) << "no frames, no time";
  double answered = -1.0;
  // Gives up after 2 s of game time; the -1 left in place then fails the lower bound below.
  while (answered < 0.0 && game_.runtime().unscaledTime < asked + 2.0) {
    game_.Frames(1);
    if (!notices_.All().empty()) answered = game_.runtime().unscaledTime;
  }
  EXPECT_GE(answered - asked, 0.5 - 1e-6);
  // The answer may be late by at most one frame: with steps of 1/60 s it has to come before about
  // 0.517 s. The 1e-6 absorbs rounding in the summed time.
  EXPECT_LT(answered - asked, 0.5 + game_.runtime().frameDelta() + 1e-6);

  const std::vector<Notice> n = notices_.All();
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].what, "loaded");
  EXPECT_EQ(n[0].unit, kReward);
  // Load answers come from the network's thread, so a listener that touches the scene has to hand
  // them over first.
  EXPECT_FALSE(n[0].mainThread);
  EXPECT_TRUE(ads().IsRewardedAdReady(kReward));
  EXPECT_FALSE(ads().IsInterstitialReady(kReward)) << "readiness is per kind";

  // In flight: ignored. Ready: answered at once, no second load.
  ads().LoadRewardedAd(kReward);
  ASSERT_TRUE(ads().WaitForLoads(kWait));
  EXPECT_EQ(notices_.Whats(), (std::vector<std::string>{"loaded", "loaded"}));
  // Two "loaded" notices but one load: the second request was answered from the ad already held.
  EXPECT_EQ(ads().Status(AdFormat::Rewarded, kReward).loads, 1);

  ads().LoadInterstitial(kInterstitial);
  // The first request is still in flight, so this one is dropped without a notice. That makes one
  // interstitial load, and 3 notices with the two rewarded ones.
  ads().LoadInterstitial(kInterstitial);
  game_.Seconds(0.6f);
  ASSERT_TRUE(ads().WaitForLoads(kWait));
  EXPECT_EQ(ads().Status(AdFormat::Interstitial, kInterstitial).loads, 1);
  EXPECT_EQ(notices_.Count("loaded"), 3);
}

TEST_F(DesktopAdNetworkTest, FailedLoadsReportTheSettingsErrorCodesInTurn) {
  engine::AdNetworkSettings s = TestNetworkSettings();
  // A fill rate of 0 makes every load fail, so the result does not depend on chance.
  s.fillRate = 0.0;
  s.errorCodes = {204, -1009};
  StartNetwork(ads(), s);
  std::vector<int> codes;
  for (int i = 0; i < 3; ++i) {
    ads().LoadInterstitial(kInterstitial);
    // Waiting inside the loop matters: a request made while the previous one is in flight would be
    // ignored, and fewer than three codes would come.
    ASSERT_TRUE(ads().WaitForLoads(kWait));
  }
  for (const Notice& n : notices_.All()) {
    EXPECT_EQ(n.what, "loadFailed");
    EXPECT_FALSE(n.mainThread);
    codes.push_back(n.code);
  }
  // The list has two codes, so the third failure starts again at the first.
  EXPECT_EQ(codes, (std::vector<int>{204, -1009, 204}));
  const auto status = ads().Status(AdFormat::Interstitial, kInterstitial);
  EXPECT_EQ(status.failures, 3);
  EXPECT_EQ(status.lastErrorCode, 204);
  EXPECT_FALSE(ads().IsInterstitialReady(kInterstitial));
}

TEST_F(DesktopAdNetworkTest, LoadsThatCannotStartFailWithTheUnspecifiedCode) {
  testing_support::LogRecorder logs;
  ads().SetSettings(TestNetworkSettings());
  ads().LoadRewardedAd(kReward);  // before InitializeSdk
  ads().InitializeSdk();          // no SDK key: refused
  EXPECT_FALSE(ads().IsInitialized());
  EXPECT_EQ(logs.Count(engine::LogLevel::Error, "Ad network: InitializeSdk without an SDK key; no ad will load"), 1);
  ads().SetSdkKey("key");
  ads().InitializeSdk();
  // An empty unit name fails even on a network that is up. With the request made before
  // initialisation, that gives the two notices expected below.
  ads().LoadRewardedAd("");
  ASSERT_TRUE(ads().WaitForLoads(kWait));
  const std::vector<Notice> n = notices_.All();
  ASSERT_EQ(n.size(), 2u);
  for (const Notice& notice : n) {
    EXPECT_EQ(notice.what, "loadFailed");
    EXPECT_EQ(notice.code, engine::AdErrorCode::kUnspecified);
  }
  EXPECT_FALSE(logs.Starting("Ad network: SDK key").empty());
  // The word itself is part of ordinary log text such as "SDK key", so the search adds a closing
  // quote to find the value alone.
  for (const std::string& line : logs.All()) EXPECT_EQ(line.find("key\""), std::string::npos) << "no key in " << line;
}

TEST_F(DesktopAdNetworkTest, AnExpiredAdIsNotReadyAndLoadsAgainByItself) {
  StartNetwork(ads(), TestNetworkSettings());
  ads().LoadRewardedAd(kReward);
  ASSERT_TRUE(ads().WaitForLoads(kWait));
  ASSERT_TRUE(ads().IsRewardedAdReady(kReward));
  // The driver is a temporary, but the setting stays with the network. The reload will now fail,
  // which tells it apart from the first load.
  AdDriver(game_).NeverFill();
  ads().ExpireNow(AdFormat::Rewarded, kReward);
  EXPECT_FALSE(ads().IsRewardedAdReady(kReward));
  // The test makes no second load request; running frames is enough for the network to notice the
  // expiry and ask again.
  ASSERT_TRUE(AdDriver(game_).RunUntil([&] { return notices_.Count("loadFailed") == 1; }, 5.0));
  ASSERT_TRUE(ads().WaitForLoads(kWait));
  EXPECT_EQ(notices_.Whats(), (std::vector<std::string>{"loaded", "loadFailed"}));
  // The first load and the automatic one, which counts although it failed.
  EXPECT_EQ(ads().Status(AdFormat::Rewarded, kReward).loads, 2);
  EXPECT_FALSE(ads().IsRewardedAdReady(kReward));
}

TEST_F(DesktopAdNetworkTest, AShowThatCannotHappenFailsToDisplayOnTheNextFrame) {
  StartNetwork(ads(), TestNetworkSettings());
  ads().ShowRewardedAd(kReward);
  EXPECT_TRUE(notices_.All().empty()) << "never inside the call";
  EXPECT_EQ(ads().overlay(), nullptr);
  // The refusal is delivered with the next frame, so callers can rely on ShowRewardedAd returning
  // before they hear about it.
  game_.Frames(1);
  ASSERT_EQ(notices_.All().size(), 1u);
  EXPECT_EQ(notices_.All()[0].what, "displayFailed");
  EXPECT_EQ(notices_.All()[0].code, engine::AdErrorCode::kFullscreenAdNotReady);
  EXPECT_TRUE(notices_.All()[0].mainThread);

  ads().LoadRewardedAd(kReward);
  ads().LoadInterstitial(kInterstitial);
  ASSERT_TRUE(ads().WaitForLoads(kWait));
  notices_.Clear();
  ads().ShowRewardedAd(kReward);
  // The rewarded ad already holds the screen, so this show is refused although its ad is ready.
  ads().ShowInterstitial(kInterstitial);
  game_.Frames(1);
  ASSERT_EQ(notices_.Count("displayed"), 1);
  ASSERT_EQ(notices_.Count("displayFailed"), 1);
  // The two notices may come in either order, so they are matched by kind and not by position.
  for (const Notice& n : notices_.All()) {
    EXPECT_EQ(n.format, n.what == "displayed" ? AdFormat::Rewarded : AdFormat::Interstitial);
    if (n.what == "displayFailed") {
      EXPECT_EQ(n.code, engine::AdErrorCode::kFullscreenAdAlreadyShowing);
    }
  }
  EXPECT_TRUE(ads().IsInterstitialReady(kInterstitial)) << "the refused ad stays loaded";
  EXPECT_FALSE(ads().IsRewardedAdReady(kReward)) << "the shown ad is used up";
  EXPECT_EQ(ads().Status(AdFormat::Rewarded, kReward).shows, 1);
}

TEST_F(DesktopAdNetworkTest, NotificationsStopWithTheSubscriptionAndAFinishedLoadOutlivesItsListener) {
  engine::AdNetworkSettings s = TestNetworkSettings();
  s.latencyMs = 100;
  StartNetwork(ads(), s);
  ads().LoadRewardedAd(kReward);
  // The listener leaves while the load is still in flight; the load goes on, and its result is
  // kept for later shows.
  notices_.Unsubscribe();
  game_.Seconds(0.2f);
  ASSERT_TRUE(ads().WaitForLoads(kWait));
  EXPECT_TRUE(notices_.All().empty());
  EXPECT_TRUE(ads().IsRewardedAdReady(kReward));
}

TEST(DesktopAdNetworkLifetime, ANetworkGoneWithALoadInFlightStopsAtOnceAndItsSubscriptionsOutliveIt) {
  // Held by pointer so that the whole game can be destroyed in the middle of the test.
  auto game = std::make_unique<HeadlessGame>();
  engine::AdNetworkSettings s = TestNetworkSettings();
  // A minute of latency guarantees that the load is still pending when the network goes away.
  s.latencyMs = 60000;
  StartNetwork(game->engine().ads(), s);
  bool called = false;
  engine::AdCallbacks c;
  c.onLoaded = [&called](const std::string&) { called = true; };
  engine::AdSubscription subscription = game->engine().ads().Subscribe(AdFormat::Rewarded, std::move(c));
  game->engine().ads().LoadRewardedAd(kReward);
  game->Frames(2);

  const auto start = std::chrono::steady_clock::now();
  game.reset();
  // A shutdown that waited for the latency would take far longer than 2 s, so this shows that the
  // pending load is abandoned.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(engine::MediationSdk::Current(), nullptr);
  // The handle is released after its network is gone, which must be harmless because owners may be
  // destroyed in either order.
  subscription.reset();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace engine_ads_test
