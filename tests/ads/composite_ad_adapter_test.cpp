// The adapter chain: built from the configuration in order, requests spread over the adapters
// that serve each kind, shows to the first one ready; the debug adapter.
#include "ads/composite_ad_adapter.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/debug_ad_adapter.h"
#include "ads/max_ad_adapter.h"
#include "ads_test_env.h"

namespace ads_test {
namespace {

using TovarGames::ad::AdShowListener;
using TovarGames::ad::CompositeAdAdapter;

// These tests run the adapter chain in two ways: built by init or InitAd from configuration
// records, or put together from fakes by Install, which bypasses the construction step. A request
// goes into the chain, directly or through the facade, and the outcome is read from the fakes'
// call logs, the recorded log lines or a listener log. The fakes answer readiness from plain
// flags, so a test steers the choice of adapter by flipping them between calls.
class CompositeAdAdapterTest : public AdsTest {};

TEST_F(CompositeAdAdapterTest, TheChainFollowsTheConfigurationOrderAndSkipsNetworksWithoutAClass) {
  CompositeAdAdapter chain;
  // Four records yield two adapters. "MAX" differs from "Max" only in case and is refused like
  // "unity", so the debug adapter, third in the list, ends up at index 1.
  chain.init({Serving("Max", true, true), Serving("MAX", true, true), Serving("debug", true, false),
              Serving("unity", true, true)});
  // An assertion rather than an expectation, because the next lines index both entries.
  ASSERT_EQ(chain._adAdapters.size(), 2u);
  EXPECT_NE(dynamic_cast<TovarGames::ad::MaxAdAdapter*>(chain._adAdapters[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<TovarGames::ad::DebugAdAdapter*>(chain._adAdapters[1].get()), nullptr);
  EXPECT_EQ(logs_.Starting("Initialize Ad:"), (std::vector<std::string>{"Initialize Ad:Max", "Initialize Ad:MAX",
                                                                        "Initialize Ad:debug", "Initialize Ad:unity"}));
  EXPECT_EQ(logs_.Starting("AdAdapter is Null!"),
            (std::vector<std::string>{"AdAdapter is Null![adID=MAX]", "AdAdapter is Null![adID=unity]"}));
  EXPECT_TRUE(logs_.Has("init debug ad!"));
  EXPECT_EQ(chain.GetAdAdapter("debug"), chain._adAdapters[1]);
  // The lookup matches the exact spelling of the adID and gives null for anything else.
  EXPECT_EQ(chain.GetAdAdapter("Debug"), nullptr);
  EXPECT_EQ(chain.getConfig(), nullptr);
}

TEST_F(CompositeAdAdapterTest, LoadsReachEveryServingAdapterAndShowsTheFirstReadyOne) {
  const auto fakes = Install(
      {Serving("a", true, false, true), Serving("b", true, true, true), Serving("c", false, true)}, GameConfigWith());
  CompositeAdAdapter& chain = *ads()->adAdapterInstance;
  FakeAdapter& a = *fakes[0];
  FakeAdapter& b = *fakes[1];
  FakeAdapter& c = *fakes[2];
  c.rewardReady = true;  // never asked: it does not serve reward videos

  chain.preloadRewardVideoAd(true, nullptr, false);
  chain.preloadInterstitialAd(1080, 1920, true, nullptr, false);
  // Only the total is pinned: two reward loads for the two adapters that serve them, however they
  // are split.
  EXPECT_EQ(a.Count("preloadReward") + b.Count("preloadReward"), 2);
  EXPECT_EQ(c.Count("preloadReward"), 0);
  EXPECT_EQ(a.Count("preloadInterstitial"), 0);
  EXPECT_EQ(b.Count("preloadInterstitial") + c.Count("preloadInterstitial"), 2);

  // The fakes' answer queues are empty, so a and b fall back to rewardReady, which is still false.
  // That c is ready changes nothing.
  EXPECT_FALSE(chain.canShowRewardAd());
  chain.showRewardVideo(std::make_shared<AdShowListener>(), "WatchAD");
  EXPECT_EQ(a.Count("showReward") + b.Count("showReward") + c.Count("showReward"), 0);
  EXPECT_EQ(c.Count("canShowReward"), 0);

  b.rewardReady = true;
  EXPECT_TRUE(chain.canShowRewardAd());
  chain.showRewardVideo(std::make_shared<AdShowListener>(), "WatchAD");
  // Asserted first because back() on an empty call log would be undefined. It also relies on the
  // show being the last call b received.
  ASSERT_EQ(b.Count("showReward"), 1);
  EXPECT_EQ(b.calls.back().position, "WatchAD");
  // Now a and b are both ready and a comes earlier in the chain. The count for b stays at 1, left
  // from the show before.
  a.rewardReady = true;
  chain.showRewardVideo(std::make_shared<AdShowListener>(), "OnClickOpenWatch");
  EXPECT_EQ(a.Count("showReward"), 1) << "the first ready adapter wins";
  EXPECT_EQ(b.Count("showReward"), 1);

  c.interstitialReady = true;
  // The listener may be null. a does not serve interstitials and is not even asked, b serves them
  // but is not ready, so c gets the show.
  chain.showInterstitialAd(nullptr, "GameOver");
  EXPECT_EQ(c.Count("showInterstitial"), 1);
  EXPECT_EQ(a.Count("canShowInterstitial"), 0);

  chain.showBannerAd(0, 0, false, nullptr);
  chain.hideBanner();
  EXPECT_EQ(a.Count("showBanner"), 1);
  EXPECT_EQ(b.Count("showBanner"), 0) << "only the first banner network shows it";
  // Hiding reaches both banner networks, although only a was told to show one.
  EXPECT_EQ(a.Count("hideBanner") + b.Count("hideBanner"), 2);
  EXPECT_EQ(c.Count("hideBanner"), 0);
  chain.showSplash();
  chain.showNative(0, 0, 1, 1, "x");
  EXPECT_EQ(a.Count("showSplash") + b.Count("showSplash") + c.Count("showSplash"), 0);
}

TEST_F(CompositeAdAdapterTest, AnAdapterThatThrowsEndsTheOperationForTheAdaptersAfterIt) {
  const auto fakes = Install({Serving("a", true, false), Serving("b", true, false)}, GameConfigWith());
  fakes[0]->throwOnPreload = true;
  // The fake logs its call before it throws, so a has its entry while b, next in the chain, has
  // none.
  EXPECT_THROW(ads()->adAdapterInstance->preloadRewardVideoAd(true, nullptr, false), std::runtime_error);
  EXPECT_EQ(fakes[1]->Count("preloadReward"), 0);
  // The facade logs it and the game goes on.
  ads()->preloadRewardAd();
  // Through the facade the same exception ends up as a log entry of level Exception and does not
  // reach the caller, but b is still skipped.
  EXPECT_FALSE(logs_.Texts(engine::LogLevel::Exception).empty());
  EXPECT_EQ(fakes[1]->Count("preloadReward"), 0);
}

TEST_F(CompositeAdAdapterTest, AnEmptyChainIsNeverReadyAndIgnoresEveryRequest) {
  CompositeAdAdapter chain;
  chain.init({});
  EXPECT_FALSE(chain.canShowRewardAd());
  EXPECT_FALSE(chain.canShowInterstitialAd());
  // The requests from here on have no expectations of their own: they pass by returning without an
  // exception.
  chain.showRewardVideo(std::make_shared<AdShowListener>(), "WatchAD");
  chain.preloadRewardVideoAd(true, nullptr, false);
  chain.showBannerAd(0, 0, false, nullptr);
  chain.showSplash();
}

TEST_F(CompositeAdAdapterTest, WithTheDebugAdapterFirstEveryQuestionIsYesAndEveryShowEndsAtOnceWithOnClose) {
  AdConfig debug = Serving("debug", true, true, true);
  // Serving has no parameter for the splash, so it is switched on by hand. The "show debug splash"
  // line checked below depends on it.
  debug.enableSplash = true;
  ads()->InitAd({debug, Serving("max", true, true)}, GameConfigWith());
  EXPECT_TRUE(ads()->canShowRewardAd(false));
  EXPECT_TRUE(ads()->canShowInterstitialAd());
  ListenerLog log;
  // During raises its flag only while the function runs, so duringCall is true only if the
  // callback came before the show call returned.
  log.During([&] { ads()->ShowRewardBasedVideoWithKey(log.Show(), "WatchAD"); });
  log.During([&] { ads()->ShowInterstitialWithKey(log.Show(), "GameOver"); });
  const std::vector<ListenerCall> calls = log.Calls();
  // One call for each show: the debug adapter reports neither onAdShow nor onDissmiss to the
  // listener.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].what, "onClose");
  EXPECT_EQ(calls[0].codeID, "debug-reward");
  EXPECT_TRUE(calls[0].duringCall);
  EXPECT_EQ(calls[1].codeID, "debug-interstitial");
  // Own-tracker events: the hub's trackers do not see them (the tracking tests follow them).
  EXPECT_TRUE(tracker_->Named("DebugReward").empty());
  EXPECT_TRUE(tracker_->Named("DebugInterstitial").empty());
  // The test makes no preload call itself, so the two preload lines come from what the facade does
  // on its own.
  for (const char* line :
       {"init debug ad!", "canShowRewardAd debug!", "canShowInterstitialAd debug!", "show debug reward ad!",
        "show debug interstitial ad!", "preload debug reward ad!", "preload debug interstitial ad!",
        "show debug splash", "AdShowListener onAdShow onClose codeID:debug-reward"})
    EXPECT_TRUE(logs_.Has(line)) << line;
  ads()->showBannerAd();
  ads()->hideBanner();
  EXPECT_TRUE(logs_.Has("show debug banner!"));
  EXPECT_TRUE(logs_.Has("hide debug banner!"));
}

}  // namespace
}  // namespace ads_test
