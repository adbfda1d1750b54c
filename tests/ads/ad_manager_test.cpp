// The ad facade: readiness answers and their counts, the preload timers, the banner request,
// the show path with its listener wrapping, the stored configuration and bad configurations.
#include "ads/ad_manager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/ad_utils.h"
#include "ads_test_env.h"
#include "config/game_config.h"
#include "engine/store/player_prefs.h"
#include "support/deep_json.h"
#include "support/temp_dir.h"

namespace ads_test {
namespace {

using nlohmann::json;
using TovarGames::ad::AdManager;
using TovarGames::ad::AdShowListener;
using TovarGames::ad::AdUtils;

class AdManagerTest : public AdsTest {
 protected:
  // Gives the (canShow, numCount) pair of each event with this name, so a test can compare a whole
  // run of answers at once, order included.
  std::vector<std::pair<std::string, std::string>> Answers(const std::string& eventName) const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& e : tracker_->Named(eventName))
      out.emplace_back(e.parameters.at("canShow"), e.parameters.at("numCount"));
    return out;
  }
};

// The count belongs to a run of equal answers: it grows while the answer repeats and starts at 1
// again when it flips.
TEST_F(AdManagerTest, ReadinessAnswersAreCountedInARowAndReportedWithTheirCount) {
  const auto fakes = Install({Serving("a", true, true)}, GameConfigWith([](auto& c) { c.preloadBeforeCheck = true; }));
  FakeAdapter& a = *fakes[0];
  // Two true answers count 1, 2; the flip to false starts again and counts 1, 2, 3. Exactly three
  // loads follow, so the true answers caused none.
  a.rewardAnswers = {true, true, false, false, false};
  for (int i = 0; i < 5; ++i) ads()->canShowRewardAd(true);
  EXPECT_EQ(Answers("CanShowReward"),
            (std::vector<std::pair<std::string, std::string>>{
                {"True", "1"}, {"True", "2"}, {"False", "1"}, {"False", "2"}, {"False", "3"}}));
  EXPECT_EQ(a.Count("preloadReward"), 3) << "preload-before-check after each answer false";

  // Without the event: still counted, but nothing sent and nothing loaded.
  a.rewardAnswers = {false};
  EXPECT_FALSE(ads()->isRewardReady());
  // The silent question continues the same run, from 3 to 4. The events stay at 5 and the loads at
  // 3, so asking without the event changes the count and nothing else.
  EXPECT_EQ(ads()->rewardShowCount, 4);
  EXPECT_EQ(tracker_->Named("CanShowReward").size(), 5u);
  EXPECT_EQ(a.Count("preloadReward"), 3);

  // Interstitials keep their own run: the first answer counts 1 although the reward count stands
  // at 4, and the flip to true counts 1 again. One load matches the one false answer.
  a.interstitialAnswers = {false, true};
  EXPECT_FALSE(ads()->canShowInterstitialAd());
  EXPECT_TRUE(ads()->canShowInterstitialAd());
  EXPECT_EQ(Answers("CanShowInterstitial"),
            (std::vector<std::pair<std::string, std::string>>{{"False", "1"}, {"True", "1"}}));
  EXPECT_EQ(a.Count("preloadInterstitial"), 1);
}

TEST_F(AdManagerTest, AFirstAnswerFalseCountsOneAndWithoutAChainNothingIsAskedOrSent) {
  // These questions come before any network exists. They must not count, which shows further down:
  // the first answer after Install reports 1, where a counted early question would have made it 2.
  EXPECT_FALSE(ads()->canShowRewardAd(true));
  EXPECT_FALSE(ads()->canShowInterstitialAd());
  EXPECT_TRUE(tracker_->events.empty());
  ads()->ShowRewardBasedVideoWithKey(std::make_shared<AdShowListener>(), "WatchAD");
  // A null listener must be harmless here too, as there is no adapter to take the request.
  ads()->ShowInterstitialWithKey(nullptr, "GameOver");
  EXPECT_EQ(
      logs_.Count(engine::LogLevel::Warning, "AdManager: no ad network yet; the reward video \"WatchAD\" is dropped"),
      1);
  EXPECT_TRUE(tracker_->events.empty());

  Install({Serving("a", true, true)}, GameConfigWith());
  EXPECT_FALSE(ads()->canShowRewardAd(true));
  EXPECT_EQ(Answers("CanShowReward"), (std::vector<std::pair<std::string, std::string>>{{"False", "1"}}));
}

// The debug network is observed through its log lines, so each load is one more line of the same
// text.
TEST_F(AdManagerTest, BothKindsArePreloadedAtInitAndEveryIntervalOrOnceWhenTheIntervalIsNotPositive) {
  struct Case {
    int interval;
    int loadsAfterNineSeconds;
  };
  // With interval 4 the loads fall at 0, 4 and 8 s, three within the 9.1 s played. With 0 or -2
  // the load made at init stays the only one.
  for (const Case c : {Case{4, 3}, Case{0, 1}, Case{-2, 1}}) {
    SCOPED_TRACE(c.interval);
    // Each case needs a new start and an empty log, or the loads of the case before would be
    // counted again.
    Restart();
    logs_.Clear();
    AdConfig debug = Serving("debug", true, true);
    ads()->InitAd({debug}, GameConfigWith([&](auto& g) { g.adLoadInterval = c.interval; }));
    // No frame has run since InitAd, so these first loads happen inside the call and not on the
    // first timer tick.
    EXPECT_EQ(logs_.Count("preload debug interstitial ad!"), 1);
    EXPECT_EQ(logs_.Count("preload debug reward ad!"), 1);
    EXPECT_LT(LineIndex("preload Interstitial video!"), LineIndex("preload reward video!"));
    // Just short of the 4 s interval: a second load here would mean the timer fires early.
    game_->Seconds(3.9f);
    EXPECT_EQ(logs_.Count("preload debug reward ad!"), 1);
    // Brings the total to 9.1 s, past the tick at 8 s and well before the one at 12 s.
    game_->Seconds(5.2f);
    EXPECT_EQ(logs_.Count("preload debug reward ad!"), c.loadsAfterNineSeconds);
    EXPECT_EQ(logs_.Count("preload debug interstitial ad!"), c.loadsAfterNineSeconds);
    EXPECT_EQ(logs_.Has("AdManager: adLoadInterval " + std::to_string(c.interval) + ": ads are preloaded once only"),
              c.interval <= 0);
  }
}

TEST_F(AdManagerTest, ABannerAskedForBeforeTheConfigurationShowsRightAfterInitAdUnlessHiddenMeanwhile) {
  // With no network to ask, the request is kept in needShowBanner, and InitAd carries it out.
  ads()->showBannerAd();
  EXPECT_TRUE(ads()->needShowBanner);
  ads()->InitAd({Serving("debug", true, true, true)}, GameConfigWith());
  EXPECT_EQ(logs_.Count("show debug banner!"), 1);

  Restart();
  logs_.Clear();
  ads()->showBannerAd();
  // Hiding withdraws the waiting request, so the InitAd that follows has nothing to show.
  ads()->hideBanner();
  ads()->InitAd({Serving("debug", true, true, true)}, GameConfigWith());
  EXPECT_EQ(logs_.Count("show debug banner!"), 0);
}

// The third argument of ShowAD picks the kind: false asks for a reward video, true for an
// interstitial.
TEST_F(AdManagerTest, ShowAdPlaysWhatIsReadyAndTakesTheFallbackOfARewardThatCannotPlay) {
  const auto fakes = Install({Serving("a", true, true)}, GameConfigWith());
  FakeAdapter& a = *fakes[0];
  int fallbacks = 0;
  // Nothing is ready yet. The reward request runs its fallback before ShowAD returns; the
  // interstitial has none to run and is simply skipped, so the game flow goes on in both cases.
  AdUtils::ShowAD(
      std::make_shared<AdShowListener>(), "OpenRedPacket", false, [&] { ++fallbacks; }, "pos2");
  AdUtils::ShowAD(std::make_shared<AdShowListener>(), "GameOver", true, nullptr, "pos2");
  EXPECT_EQ(fallbacks, 1);
  EXPECT_EQ(a.Count("showReward") + a.Count("showInterstitial"), 0);
  EXPECT_FALSE(logs_.Has("激励视频播放"));

  a.rewardReady = true;
  a.interstitialReady = true;
  auto listener = std::make_shared<AdShowListener>();
  AdUtils::ShowAD(
      listener, "OpenRedPacket", false, [&] { ++fallbacks; }, "pos2");
  AdUtils::ShowAD(std::make_shared<AdShowListener>(), "PopNewGame", true, nullptr, "pos2");
  EXPECT_EQ(fallbacks, 1);
  ASSERT_EQ(a.Count("showReward"), 1);
  ASSERT_EQ(a.Count("showInterstitial"), 1);
  // After-close loading is off in this configuration, so the adapter gets the very listener the
  // caller made.
  EXPECT_EQ(a.Last("showReward").listener, listener);
  // The position the adapter sees is the second argument of ShowAD, not the trailing "pos2".
  EXPECT_EQ(a.Last("showReward").position, "OpenRedPacket");
  EXPECT_EQ(a.Last("showInterstitial").position, "PopNewGame");
  EXPECT_TRUE(logs_.Has("激励视频播放"));
  EXPECT_TRUE(logs_.Has("插屏播放"));
  // One event per kind although each was asked for twice: the attempts that found nothing ready
  // sent no request event.
  EXPECT_EQ(tracker_->Named("RewardVideo_ReqeustShow").size(), 1u);
  EXPECT_EQ(tracker_->Named("Interstitial_RequestShow").size(), 1u);
}

// The fake adapter does not end an ad by itself, so the test calls the listener's callbacks by
// hand, as a network would.
TEST_F(AdManagerTest, AfterCloseTheCallersCallbackRunsFirstAThrowIsLoggedAndALoadFollows) {
  const auto fakes = Install({Serving("a", true, true)}, GameConfigWith([](auto& c) { c.preloadAdAfterClose = true; }));
  FakeAdapter& a = *fakes[0];
  a.rewardReady = a.interstitialReady = true;
  std::vector<std::string> order;
  auto listener = std::make_shared<AdShowListener>();
  listener->onCloseListener = [&](const std::string&) {
    order.push_back("caller close");
    // The throw must stay inside the wrapper: it is logged as an error, and both the dismissal and
    // the load still have to come.
    throw std::runtime_error("caller failed");
  };
  listener->onDissmissListener = [&](const std::string&) { order.push_back("caller dismiss"); };
  ads()->ShowInterstitialWithKey(listener, "ContinueToGameOver");
  EXPECT_TRUE(logs_.Has("shouldPreloadAfterClose:True"));
  EXPECT_TRUE(logs_.Has("preload after close!"));
  const AdapterCall shown = a.Last("showInterstitial");
  // The same object arrives at the adapter, so the facade adds its own work to the caller's
  // listener and does not pass a substitute.
  ASSERT_EQ(shown.listener, listener);
  shown.listener->onClose("id");
  shown.listener->onDissmiss("id");
  EXPECT_EQ(order, (std::vector<std::string>{"caller close", "caller dismiss"}));
  EXPECT_EQ(logs_.Count(engine::LogLevel::Error, "caller failed"), 1);
  // Interstitials were loaded although the close callback threw. The reward count of 0 shows that
  // the load matches the kind that was shown.
  EXPECT_EQ(a.Count("preloadInterstitial"), 2);
  EXPECT_EQ(a.Count("preloadReward"), 0);

  // A reward video: no "preload after close!" line, a listener made when none was given, reward loads.
  logs_.Clear();
  // The load after closing needs a listener to hang on, so the facade makes one when the caller
  // gives null.
  ads()->ShowRewardBasedVideoWithKey(nullptr, "OnClickOpenWatch");
  EXPECT_FALSE(logs_.Has("preload after close!"));
  ASSERT_NE(a.Last("showReward").listener, nullptr);
  a.Last("showReward").listener->onClose("id");
  EXPECT_EQ(a.Count("preloadReward"), 1);

  // Switched off: the listener is passed on as it is (none stays none).
  const auto plain = Install({Serving("b", true, true)}, GameConfigWith());
  plain[0]->rewardReady = true;
  ads()->ShowRewardBasedVideoWithKey(nullptr, "WatchAD");
  EXPECT_TRUE(logs_.Has("shouldPreloadAfterClose:False"));
  EXPECT_EQ(plain[0]->Count("showReward"), 1);
  EXPECT_EQ(plain[0]->Last("showReward").listener, nullptr);
}

TEST_F(AdManagerTest, TheStoredConfigurationIsReadBackAndAnythingOddInItIsIgnored) {
  // The preferences live in this directory, so a restart on the same directory finds what the
  // earlier run stored.
  testing_support::TempDir data("kestrel-ads-data");
  Restart({.dataDir = data.str()});
  EXPECT_FALSE(ads()->LoadPlayerPrefsConfig());
  struct Case {
    const char* name;
    std::string text;
  };
  // Each text must give no configuration and exactly one error, without an exception. The deep one
  // has balanced brackets and the long one is well-formed JSON, so depth and length alone are the
  // grounds for refusing them.
  const std::vector<Case> bad = {
      {"not JSON", "{broken"},
      {"not an object", "[1, 2]"},
      {"nested too deep", std::string(5000, '[') + std::string(5000, ']')},
      {"too long", "{\"adID\": \"" + std::string(AdManager::kMaxStoredConfigBytes, 'x') + "\"}"},
  };
  for (const Case& c : bad) {
    logs_.Clear();
    engine::PlayerPrefs::SetString(AdManager::SAVE_CONFIG_NAME, c.text);
    EXPECT_FALSE(ads()->LoadPlayerPrefsConfig()) << c.name;
    ASSERT_EQ(logs_.Texts(engine::LogLevel::Error).size(), 1u) << c.name;
    // rfind with position 0 finds a match at the very start or not at all, so this checks the
    // prefix and leaves the parser's own detail open.
    EXPECT_EQ(logs_.Texts(engine::LogLevel::Error)[0].rfind("解析本地广告配置出错", 0), 0u) << c.name;
  }

  // Sets a text and a number to values of its own, so that reading them back proves more than
  // defaults would.
  AdConfig first = Serving("debug", true, true);
  first.appKey = "stored-key";
  first.loadTimeout = 12;
  ads()->InitAd({first, Serving("max", true, false)}, GameConfigWith());
  const auto stored = ads()->LoadPlayerPrefsConfig();
  ASSERT_TRUE(stored);
  // Comparing the JSON of both covers all serialized fields at once. The first entry of the list
  // is the one kept; "max" is not stored.
  EXPECT_EQ(stored->ToJson(), first.ToJson());
  EXPECT_EQ(ads()->firstAdConfig->adID, "debug");

  game_->Frames(1);
  Restart({.dataDir = data.str()});
  // No InitAd has run since this restart, so firstAdConfig can come from nowhere but the stored
  // text.
  ads()->PreProcess();
  ASSERT_TRUE(ads()->firstAdConfig);
  EXPECT_EQ(ads()->firstAdConfig->appKey, "stored-key");
}

TEST_F(AdManagerTest, ADeepOrBrokenAdConfigurationIsRefusedWithoutACrashAndTheGameGoesOn) {
  // 100000 nested arrays under "app_id", as a remote configuration could carry them.
  json entry = Serving("debug", true, true).ToJson();
  entry["app_id"] = testing_support::NestedArrays(100000);
  json group = json::object();
  group["adConfigs"] = json::array();
  // Moved, since copying a json value recurses through its levels and 100000 of them could exhaust
  // the stack.
  group["adConfigs"].push_back(std::move(entry));
  NewLogic::Config::GameConfig config;
  config.FromJson(group);
  // A refused entry keeps its place in the list as an empty one, so InitAd below has to cope with
  // a configuration without an ID.
  ASSERT_EQ(config.adConfigs.size(), 1u);
  EXPECT_EQ(config.adConfigs[0].adID, "") << "refused whole";
  EXPECT_EQ(
      logs_.Count(engine::LogLevel::Error, "AdConfig: an ad configuration nested deeper than 16 levels is refused"), 1);

  AdConfig badText = Serving("debug", true, true);
  // The bytes ff and fe cannot occur in UTF-8, and the json library throws by default when it
  // writes such a string. Storing the configuration must survive that.
  badText.rewardID = "\xff\xfe not UTF-8";
  ads()->InitAd({config.adConfigs[0], badText}, GameConfigWith());
  EXPECT_TRUE(logs_.Has("AdAdapter is Null![adID=]"));
  EXPECT_TRUE(ads()->isInitialized());
  EXPECT_TRUE(ads()->canShowRewardAd(true)) << "the later entry still loads";
  // Something was still written to the preferences; the test asks for the field name and leaves
  // the contents open.
  EXPECT_NE(engine::PlayerPrefs::GetString(AdManager::SAVE_CONFIG_NAME).find("adID"), std::string::npos);
}

TEST_F(AdManagerTest, NoAdNetworksAtAllIsLoggedAndEveryQuestionIsNo) {
  // An empty list still counts as initialized, so callers waiting for that go on and get plain
  // refusals.
  ads()->InitAd({}, GameConfigWith());
  EXPECT_TRUE(logs_.Has("AdManager: the configuration has no adConfigs; no ad network is started"));
  EXPECT_TRUE(ads()->isInitialized());
  EXPECT_FALSE(ads()->canShowRewardAd(true));
  EXPECT_FALSE(ads()->canShowInterstitialAd());
  int fallbacks = 0;
  AdUtils::ShowAD(std::make_shared<AdShowListener>(), "WatchAD", false, [&] { ++fallbacks; });
  EXPECT_EQ(fallbacks, 1);
  // Lets timers run for a while with no network behind them; afterwards the preferences must still
  // hold no configuration.
  game_->Seconds(5.0f);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(AdManager::SAVE_CONFIG_NAME));

  Restart();
  // An ID without an adapter is logged and skipped, which leaves the same state as an empty list:
  // initialized, with nothing to show.
  ads()->InitAd({Serving("admob", true, true)}, GameConfigWith());
  EXPECT_TRUE(logs_.Has("AdAdapter is Null![adID=admob]"));
  EXPECT_FALSE(ads()->canShowRewardAd(true));
}

TEST_F(AdManagerTest, InterstitialPacingIsOffByDefaultAndWhenOnHoldsInterstitialsBackForItsIntervals) {
  // Off: back-to-back interstitials both play, right after a reward video too.
  auto fakes = Install({Serving("a", true, true)}, GameConfigWith());
  fakes[0]->rewardReady = fakes[0]->interstitialReady = true;
  ads()->ShowRewardBasedVideoWithKey(nullptr, "WatchAD");
  for (int i = 0; i < 2; ++i) AdUtils::ShowAD(std::make_shared<AdShowListener>(), "PopGameHome", true);
  EXPECT_EQ(fakes[0]->Count("showInterstitial"), 2);
  EXPECT_FALSE(ads()->pacing().enabled());

  // On: 30 s between interstitials, 20 s after the end of a reward video.
  Restart();
  // Taken after Restart. The local name hides the fixture's ads() for the rest of this test.
  AdManager* ads = AdManager::Instance();
  const auto paced = GameConfigWith([](auto& c) {
    c.interstitialMinInterval = 30;
    c.interstitialAfterRewardInterval = 20;
  });
  ads->InitAd({}, paced);
  auto fake = Install({Serving("a", true, true)}, paced)[0];
  fake->rewardReady = fake->interstitialReady = true;
  ASSERT_TRUE(ads->pacing().enabled());

  // The first one plays and starts the 30 s gap. The second follows at once and is held back, and
  // the event reports "False" although the network has an ad ready.
  AdUtils::ShowAD(std::make_shared<AdShowListener>(), "PopGameHome", true);
  AdUtils::ShowAD(std::make_shared<AdShowListener>(), "PopContinueGame", true);
  EXPECT_EQ(fake->Count("showInterstitial"), 1);
  EXPECT_EQ(tracker_->Named("CanShowInterstitial").back().parameters.at("canShow"), "False");
  // A direct call skips the readiness question of ShowAD, so the facade applies the pacing rule
  // again when showing, and logs it.
  ads->ShowInterstitialWithKey(nullptr, "ShowVideo");
  EXPECT_EQ(fake->Count("showInterstitial"), 1);
  EXPECT_EQ(logs_.Starting("AdManager: interstitial \"ShowVideo\" held back by the pacing rule").size(), 1u);

  game_->Seconds(30.5f);
  EXPECT_TRUE(ads->canShowInterstitialAd());

  // A reward video that ends holds interstitials back for 20 s.
  ads->ShowRewardBasedVideoWithKey(nullptr, "WatchAD");
  // No listener was given, yet one arrives: the facade needs it to learn when the video ends.
  ASSERT_NE(fake->Last("showReward").listener, nullptr);
  fake->Last("showReward").listener->onDissmiss("reward");
  // Measured from the dismissal, 19 s is still inside the 20 s and 20.5 s is past it. The 30 s gap
  // since the last interstitial is already over, so the reward rule alone holds this one back.
  game_->Seconds(19.0f);
  EXPECT_FALSE(ads->canShowInterstitialAd());
  game_->Seconds(1.5f);
  EXPECT_TRUE(ads->canShowInterstitialAd());
  AdUtils::ShowAD(std::make_shared<AdShowListener>(), "GameOver", true);
  EXPECT_EQ(fake->Count("showInterstitial"), 2);
}

}  // namespace
}  // namespace ads_test
