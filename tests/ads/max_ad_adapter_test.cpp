// The MAX adapter against the desktop ad network: the ready, busy and time-out rules, the error
// reports, and each notification's listener call, event and thread.
#include "ads/max_ad_adapter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/max_interstitial_callback.h"
#include "ads/max_reward_callback.h"
#include "ads_test_env.h"
#include "engine/ads/ad_banner.h"
#include "support/ad_driver.h"

namespace ads_test {
namespace {

using engine::AdFormat;
using testing_support::AdDriver;
using testing_support::kTestInterstitialUnit;
using testing_support::kTestRewardUnit;
using TovarGames::ad::AdLoadListener;
using TovarGames::ad::MaxAdAdapter;

// Each test builds a MaxAdAdapter from an edited test configuration, lets it talk to the desktop
// ad network and uses the driver to wait for loads, watch an ad to its end or close it. Results
// are read from the listener log, the tracker's events and the recorded log lines. Adapters made
// in one test share the game, the network and the logs, so ad readiness and line counts carry over
// from one to the next, while the busy state belongs to each adapter's own callback object.
class MaxAdAdapterTest : public AdsTest {
 protected:
  // The edit runs before init, since init is what passes the desktopNetwork values on to the
  // network. An edit made later would not reach it this way.
  std::shared_ptr<MaxAdAdapter> Make(const std::function<void(AdConfig&)>& edit = {}) {
    AdConfig config = testing_support::TestMaxAdConfig();
    if (edit) edit(config);
    auto adapter = std::make_shared<MaxAdAdapter>();
    adapter->init(config.appID, config.appKey, config);
    return adapter;
  }
  // Starts a load and waits for its answer, be it success or failure. A failed ASSERT_TRUE here
  // leaves only this helper, and the calling test runs on.
  void PreloadReward(MaxAdAdapter& adapter, bool isIgnoreReady = false) {
    adapter.preloadRewardVideoAd(true, std::make_shared<AdLoadListener>(), isIgnoreReady);
    ASSERT_TRUE(driver_.WaitForLoads());
  }
  void PreloadInterstitial(MaxAdAdapter& adapter) {
    adapter.preloadInterstitialAd(1080, 1920, true, std::make_shared<AdLoadListener>(), false);
    ASSERT_TRUE(driver_.WaitForLoads());
  }
  // Counts loads on the network's side for the unit, whichever adapter asked for them.
  int RewardLoads() { return driver_.network().Status(AdFormat::Rewarded, kTestRewardUnit).loads; }

  // Bound to the game the base constructor made. Members of the derived class are destroyed first,
  // so the driver goes before the game it refers to, but a Restart inside a test would leave it
  // with a destroyed game.
  AdDriver driver_{*game_};
};

TEST_F(MaxAdAdapterTest, InitHandsTheConfigurationToTheSdk) {
  auto adapter = Make([](AdConfig& c) {
    c.enableBanner = true;
    c.desktopNetwork["latencyMs"] = 1234;
  });
  EXPECT_TRUE(adapter->initialized);
  EXPECT_TRUE(driver_.network().IsInitialized());
  EXPECT_EQ(driver_.network().settings().latencyMs, 1234);
  // Asserted because the following lines dereference the banner. Init already creates it, hidden,
  // and showBannerAd and hideBanner only switch its visibility.
  ASSERT_NE(driver_.network().banner(testing_support::kTestBannerUnit), nullptr);
  EXPECT_EQ(driver_.network().banner(testing_support::kTestBannerUnit)->background(), engine::Color::white());
  EXPECT_FALSE(driver_.network().banner(testing_support::kTestBannerUnit)->visible());
  adapter->showBannerAd(0, 0, false, nullptr);
  EXPECT_TRUE(driver_.network().banner(testing_support::kTestBannerUnit)->visible());
  adapter->hideBanner();
  EXPECT_FALSE(driver_.network().banner(testing_support::kTestBannerUnit)->visible());
  EXPECT_NE(adapter->rewardCallback(), nullptr);
  EXPECT_NE(adapter->interstitialCallback(), nullptr);

  auto quiet = Make([](AdConfig& c) {
    c.enableReward = false;
    c.enableInterstitial = false;
  });
  // A callback object exists only for a kind that the configuration enables, so users of these
  // getters must expect null.
  EXPECT_EQ(quiet->rewardCallback(), nullptr);
  EXPECT_EQ(quiet->interstitialCallback(), nullptr);
}

TEST_F(MaxAdAdapterTest, AReadyRewardIsNotLoadedAgainAndALoadedOneStillHoldsTheBusyRule) {
  auto adapter = Make();
  PreloadReward(*adapter);
  ASSERT_TRUE(adapter->canShowRewardAd());
  EXPECT_EQ(logs_.Count("preload max reward Ad!"), 1);
  EXPECT_TRUE(adapter->rewardCallback()->isBusy()) << "a successful load leaves the busy state set";

  PreloadReward(*adapter);
  // The adapter is still busy here, yet the ready line is the one logged: the ready rule is tested
  // before the busy rule.
  EXPECT_EQ(logs_.Count("max reward ad is ready, skip load!"), 1);
  EXPECT_EQ(logs_.Count("preload max reward Ad!"), 1);

  PreloadReward(*adapter, true);
  EXPECT_EQ(logs_.Count("max reward ad is ready, but isIgnoreReady!"), 1);
  // The count of 1 belongs to this third call. Ignoring readiness gets it past the first rule, and
  // the busy state left by the successful load then stops it, so the network has still seen one
  // load.
  EXPECT_EQ(logs_.Count("max reward ad is busy, skip load!"), 1);
  EXPECT_EQ(RewardLoads(), 1);

  // The ad loaded by the first adapter is ready for this one too, as both use the same unit. Here
  // the configuration flag lifts the ready rule while the call's own argument stays false.
  auto eager = Make([](AdConfig& c) {
    c.isIgnoreReady = true;
    c.isIgnoreBusy = true;
  });
  PreloadReward(*eager);
  EXPECT_EQ(logs_.Count("max reward ad is ready, but isIgnoreReady!"), 2);
  EXPECT_EQ(logs_.Count("preload max reward Ad!"), 2);

  // Interstitials are never busy: only the ready rule holds them back.
  PreloadInterstitial(*adapter);
  PreloadInterstitial(*adapter);
  EXPECT_EQ(logs_.Count("preload max interstitial Ad!"), 1);
  EXPECT_EQ(logs_.Count("max interstitial ad is ready, skip load!"), 1);
  EXPECT_FALSE(adapter->interstitialCallback()->isBusy());
}

TEST_F(MaxAdAdapterTest, ARewardLoadWithoutAnswerBlocksLoadsUntilTheTimeOut) {
  // Sixty seconds is far longer than the test, so no answer can arrive and clear the busy state.
  driver_.Settings([](engine::AdNetworkSettings& s) { s.latencyMs = 60000; });
  auto adapter = Make([](AdConfig& c) {
    c.loadTimeout = 1;
    c.desktopNetwork["latencyMs"] = 60000;
  });
  // Called directly, because PreloadReward would wait for an answer that is a minute away.
  adapter->preloadRewardVideoAd(true, nullptr, false);
  adapter->preloadRewardVideoAd(true, nullptr, false);
  EXPECT_EQ(logs_.Count("max reward ad is busy, skip load!"), 1);
  EXPECT_TRUE(tracker_->Named("RewardBusyTimeout").empty());
  // Just past the time-out of 1, which is counted in seconds: 1050 ms is enough to exceed it.
  std::this_thread::sleep_for(std::chrono::milliseconds(1050));
  // One call does it all: it finds the time-out passed, clears the state, sends the event and
  // starts the second load, which makes the adapter busy again.
  adapter->preloadRewardVideoAd(true, nullptr, false);
  EXPECT_EQ(logs_.Count("max reward load time out, clear busy state!"), 1);
  EXPECT_EQ(tracker_->Named("RewardBusyTimeout").size(), 1u);
  EXPECT_EQ(logs_.Count("preload max reward Ad!"), 2);
  EXPECT_TRUE(adapter->rewardCallback()->isBusy());
  EXPECT_GT(adapter->rewardCallback()->startBusyTime(), 0);

  // Without a time-out the first load blocks for good.
  auto patient = Make([](AdConfig& c) { c.desktopNetwork["latencyMs"] = 60000; });
  // The new adapter has its own busy state, so this load starts. Only the call after the sleep is
  // refused, which takes the busy count from 1 to 2.
  patient->preloadRewardVideoAd(true, nullptr, false);
  std::this_thread::sleep_for(std::chrono::milliseconds(1050));
  patient->preloadRewardVideoAd(true, nullptr, false);
  EXPECT_EQ(logs_.Count("max reward ad is busy, skip load!"), 2);
}

TEST_F(MaxAdAdapterTest, LoadErrorsAreCountedPerUnitAndCodeAndReportedAtMostOncePerInterval) {
  auto adapter = Make([](AdConfig& c) {
    c.reportInterval = 1;
    // A fill rate of 0 makes the loads fail, here with code 204.
    c.desktopNetwork["fillRate"] = 0;
  });
  // Flattens the events into key=value strings. A key is the unit followed directly by the code,
  // as in "test-reward204", and the value is the number of failures.
  auto counts = [&](const std::vector<testing_support::TrackedEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events)
      for (const auto& [key, value] : e.parameters) out.push_back(key + "=" + value);
    return out;
  };
  PreloadReward(*adapter);  // nothing to report yet; fails
  EXPECT_TRUE(tracker_->Named("RewardError").empty());
  EXPECT_FALSE(adapter->rewardCallback()->isBusy()) << "a failed load clears the busy state";
  // Reports go out at the start of a load, before its own result is known. This one sends the 1
  // from the first load, then fails and starts the next count.
  PreloadReward(*adapter);  // the first report goes out at once: 1
  EXPECT_EQ(counts(tracker_->Named("RewardError")), (std::vector<std::string>{"test-reward204=1"}));
  PreloadReward(*adapter);  // within the interval: held back
  PreloadReward(*adapter);
  PreloadInterstitial(*adapter);
  EXPECT_EQ(tracker_->Named("RewardError").size(), 1u);
  // Sending resets the count: the failures of the second, third and fourth loads make 3, and the
  // first is no longer included.
  EXPECT_EQ(adapter->ErrorCountsOf(MaxAdAdapter::Kind::Reward).at("test-reward204"), 3);
  // Longer than the report interval of 1 second, so the next load may report again.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  PreloadReward(*adapter);
  EXPECT_EQ(counts(tracker_->Named("RewardError")), (std::vector<std::string>{"test-reward204=1", "test-reward204=3"}));
  // No interstitial load follows the failed one, so it was the reward load that sent this count:
  // one report covers both kinds.
  EXPECT_EQ(counts(tracker_->Named("InterstitialError")), (std::vector<std::string>{"test-interstitial204=1"}));
  // The fifth load sent the 3 and then failed itself, which leaves a single key behind.
  EXPECT_EQ(adapter->ErrorCountsOf(MaxAdAdapter::Kind::Reward).size(), 1u) << "the load after the report";

  // Switched off: nothing is counted or sent.
  auto silent = Make([](AdConfig& c) {
    c.enableErrorReport = false;
    c.rewardID = "silent-reward";
    c.desktopNetwork["fillRate"] = 0;
  });
  // With reporting on, the second of these loads could already send an event. The total therefore
  // stays at the two sent by the first adapter.
  for (int i = 0; i < 3; ++i) PreloadReward(*silent);
  EXPECT_TRUE(silent->ErrorCountsOf(MaxAdAdapter::Kind::Reward).empty());
  EXPECT_EQ(tracker_->Named("RewardError").size(), 2u);
}

TEST_F(MaxAdAdapterTest, ARewardVideoReachesItsListenerOnTheMainThreadInOrderWithItsEvents) {
  auto adapter = Make();
  ListenerLog log;
  // Uses the log's own load listener, so that a load error would show up in the sequence checked
  // below.
  adapter->preloadRewardVideoAd(true, log.Load(), false);
  ASSERT_TRUE(driver_.WaitForLoads());
  ASSERT_TRUE(adapter->canShowRewardAd());
  log.During([&] { adapter->showRewardVideo(log.Show(), "WatchAD"); });
  EXPECT_TRUE(log.Calls().empty()) << "nothing inside the show call";
  ASSERT_TRUE(driver_.WatchToEnd());
  // onClose comes only after the reward was earned, and before onDissmiss.
  EXPECT_EQ(log.Whats(), (std::vector<std::string>{"onAdShow", "onClose", "onDissmiss"}));
  for (const ListenerCall& c : log.Calls()) {
    EXPECT_TRUE(c.mainThread) << c.what;
    EXPECT_EQ(c.codeID, kTestRewardUnit);
  }
  // The successful load had left the busy state set; showing the ad to its end clears it, which
  // lets the next load start.
  EXPECT_FALSE(adapter->rewardCallback()->isBusy());
  ASSERT_EQ(tracker_->Named("Max_RewardedVideo_Show").size(), 1u);
  EXPECT_EQ(tracker_->Named("Max_RewardedVideo_Show")[0].parameters,
            (std::map<std::string, std::string>{{"position", "WatchAD"}}));
  ASSERT_EQ(tracker_->Named("Max_RewardedVideo_ismiss").size(), 1u);
  EXPECT_EQ(tracker_->Named("Max_RewardedVideo_ismiss")[0].parameters.at("position"), "WatchAD");
  // These are exact counts over the whole log, so they have to be checked before the second video
  // adds its own lines.
  for (const char* line : {"MaxRewardCallback onRewardedVideoAdLoaded", "MaxRewardCallback OnRewardedAdDisplayedEvent",
                           "MaxRewardCallback OnRewardedAdReceivedRewardEvent isReward:Reward: 1 reward",
                           "MaxRewardCallback OnRewardedAdDismissedEvent"})
    EXPECT_EQ(logs_.Count(line), 1) << line;

  // Closed early: no onClose.
  PreloadReward(*adapter);
  ASSERT_TRUE(adapter->canShowRewardAd());
  // A fresh log keeps the three calls of the first show out of the comparison.
  ListenerLog early;
  adapter->showRewardVideo(early.Show(), "OnClickOpenWatch");
  ASSERT_TRUE(driver_.CloseEarly());
  EXPECT_EQ(early.Whats(), (std::vector<std::string>{"onAdShow", "onDissmiss"}));
  // back() picks the event of this second show, whose position has replaced "WatchAD".
  EXPECT_EQ(tracker_->Named("Max_RewardedVideo_ismiss").back().parameters.at("position"), "OnClickOpenWatch");
}

TEST_F(MaxAdAdapterTest, FailuresReachTheListenersWhereTheSdkDeliversThem) {
  auto adapter = Make([](AdConfig& c) { c.desktopNetwork["fillRate"] = 0; });
  ListenerLog log;
  adapter->preloadRewardVideoAd(true, log.Load(), false);
  ASSERT_TRUE(driver_.WaitForLoads());
  ASSERT_EQ(log.Calls().size(), 1u);
  EXPECT_EQ(log.Calls()[0].what, "loadError");
  // ListenerLog joins the unit and the message with a space, giving "test-reward 204".
  EXPECT_EQ(log.Calls()[0].codeID, std::string(kTestRewardUnit) + " 204");
  EXPECT_FALSE(log.Calls()[0].mainThread) << "load notifications run on the SDK's thread";
  EXPECT_TRUE(logs_.Has("MaxRewardCallback onRewardedVideoAdLoadFail 204"));
  EXPECT_TRUE(logs_.Has("AdLoadListener onError codeID:test-reward, message:204"));

  // A display failure: the reward video is ready, but an interstitial is already on screen.
  driver_.AlwaysFill();
  // The failed load cleared the busy state, so this one is let through.
  PreloadReward(*adapter);
  PreloadInterstitial(*adapter);
  // Takes the screen, so that the reward show that follows fails although its ad is ready.
  adapter->showInterstitialAd(nullptr, "GameOver");
  ListenerLog shown;
  adapter->showRewardVideo(shown.Show(), "WatchAD");
  // Listener calls from a show are handed to the main thread and run with the frames, so the log
  // is read only after some have passed.
  game_->Frames(2);
  ASSERT_FALSE(shown.Calls().empty());
  EXPECT_EQ(shown.Calls()[0].what, "onError");
  EXPECT_EQ(shown.Calls()[0].codeID, std::string(kTestRewardUnit) + " -23");
  EXPECT_TRUE(logs_.Has("MaxRewardCallback onRewardedVideoAdPlayFail test-reward -23"));
  EXPECT_FALSE(adapter->rewardCallback()->isBusy());

  // Nothing ready: nothing at all happens.
  ASSERT_TRUE(driver_.Close());
  // Set before the ad expires, so that a load following the expiry cannot bring in a new one and
  // make the adapter ready again.
  driver_.NeverFill();
  driver_.network().ExpireNow(AdFormat::Rewarded, kTestRewardUnit);
  ASSERT_TRUE(driver_.WaitForLoads());
  ASSERT_FALSE(adapter->canShowRewardAd());
  // The log already holds the display failure, so the test compares sizes instead of expecting it
  // to be empty.
  const std::size_t before = shown.Calls().size();
  adapter->showRewardVideo(shown.Show(), "WatchAD");
  game_->Frames(2);
  EXPECT_EQ(shown.Calls().size(), before);
}

TEST_F(MaxAdAdapterTest, AnInterstitialIsShownClickedAndDismissedOnceOnTheMainThread) {
  auto adapter = Make();
  PreloadInterstitial(*adapter);
  ListenerLog log;
  log.During([&] { adapter->showInterstitialAd(log.Show(), "PopGameHome"); });
  game_->Frames(1);
  ASSERT_NE(driver_.Showing(), nullptr);
  driver_.Showing()->Click();
  ASSERT_TRUE(driver_.Close());
  EXPECT_FALSE(driver_.Showing());
  // Gives notices posted to the main thread time to run, so that a duplicate would be seen too.
  game_->Frames(3);
  // The click is missing here although the log listens for onAdClicked: it shows up only in the
  // tracker event and the log line checked below.
  EXPECT_EQ(log.Whats(), (std::vector<std::string>{"onAdShow", "onDissmiss"}));
  for (const ListenerCall& c : log.Calls()) EXPECT_TRUE(c.mainThread && !c.duringCall) << c.what;
  // at(0) throws when no event was sent, so the test fails cleanly where [0] would read past the
  // end.
  EXPECT_EQ(tracker_->Named("Max_Interstitial_Show").at(0).parameters.at("position"), "PopGameHome");
  EXPECT_EQ(tracker_->Named("Max_Interstitial_Click").at(0).parameters.at("position"), "PopGameHome");
  EXPECT_EQ(logs_.Count("MaxInterstitialCallback OnInterstitialDismissedEvent test-interstitial"), 1);
  EXPECT_EQ(logs_.Count("MaxInterstitialCallback onInterstitialAdClick"), 1);
  EXPECT_EQ(logs_.Count("MaxInterstitialCallback OnInterstitialLoadedEvent unitID:test-interstitial"), 1);
}

TEST_F(MaxAdAdapterTest, NotificationsAfterTheAdapterIsGoneDoNothing) {
  // A display notice posted for the main thread, and the adapter goes before it runs.
  auto adapter = Make();
  ListenerLog log;
  // Keeps the callback object alive after the adapter is gone, so the posted notices still find
  // their target but no owner behind it.
  std::shared_ptr<TovarGames::ad::MaxRewardCallback> companion = adapter->rewardCallback()->shared_from_this();
  // Called by hand, as the SDK would. The work is only queued here and runs in the frames after
  // the reset.
  companion->OnRewardedAdDisplayedEvent(kTestRewardUnit);
  companion->OnRewardedAdReceivedRewardEvent(kTestRewardUnit, engine::AdReward{});
  adapter.reset();
  game_->Frames(3);
  EXPECT_TRUE(tracker_->Named("Max_RewardedVideo_Show").empty());
  companion.reset();

  // A load still in flight when the adapter goes: its answer reaches nobody.
  auto loading = Make([](AdConfig& c) { c.desktopNetwork["latencyMs"] = 150; });
  loading->preloadRewardVideoAd(true, log.Load(), false);
  loading.reset();
  // Twice the latency of 150 ms, so the answer falls due after the adapter has gone.
  game_->Seconds(0.3f);
  ASSERT_TRUE(driver_.WaitForLoads());
  EXPECT_FALSE(logs_.Has("MaxRewardCallback onRewardedVideoAdLoaded"));
  EXPECT_TRUE(log.Calls().empty());
  // The network did finish the load, so the silence above comes from the missing adapter and not
  // from a load that failed.
  EXPECT_TRUE(driver_.network().Status(AdFormat::Rewarded, kTestRewardUnit).ready);
}

}  // namespace
}  // namespace ads_test
