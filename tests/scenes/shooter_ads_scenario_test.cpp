// The ad points of the shooter as a player meets them, headless with scripted input against the
// desktop ad network: the continue offer's reward video (watched to the end the game goes on,
// closed early it ends), the coin video, the interstitials of the flow points, and what every
// point does when the network never fills.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ads/ad_manager.h"
#include "engine/ads/ad_overlay.h"
#include "engine/core/runtime.h"
#include "engine/net/http_client.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/text.h"
#include "scenes/game_config_manager.h"
#include "scenes/scene_registry.h"
#include "scenes/shooter_scene.h"
#include "shooter_scene_env.h"
#include "support/devserver_process.h"
#include "support/recording_tracker.h"
#include "tracking/data_tracking_manager.h"
#include "ui/game_panels.h"

namespace shooter_test {
namespace {

using engine::AdFormat;

class ShooterAds : public ShooterScene {
 protected:
  void EditGameConfig(nlohmann::json& entry) override {
    entry["adConfigs"] = nlohmann::json::array({MaxAdEntry()});
    entry["adLoadInterval"] = 1;
    entry["continueCount"] = 2;
    // No reward server here: no login failure tip covers the panels.
    entry["openCashRed"] = false;
  }

  // The shooter scene with its configuration applied and the tracker listening.
  void StartShooter() {
    scenes::RegisterAll();
    scenes::Start(scenes::kShooterScene);
    tracker_ = std::make_shared<testing_support::RecordingTracker>();
    TovarGames::Tracking::DataTrackingManager::Instance()->RegisterTracker(tracker_);
    ASSERT_TRUE(RunUntil([] { return TovarGames::ad::AdManager::Instance()->isInitialized(); }));
    ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_Home); }));
  }
  // The placement keys the network was asked to show, in order.
  std::vector<std::string> Shows(const char* event) const {
    std::vector<std::string> keys;
    for (const auto& e : tracker_->Named(event)) keys.push_back(e.parameters.count("position") ? e.parameters.at("position") : "?");
    return keys;
  }
  bool Ready(AdFormat format) { return ads().RunUntilReady(format); }
  engine::GameObject* Button(GameShow* panel, const char* path) { return panel->gameObject()->Find(path); }
  // Home from wherever the flow is: a game in play through the pause panel's home button.
  void GoHome() {
    if (Shown(Ui()->m_Home)) return;
    if (!Ui()->UIState()) {
      Key("escape");
      ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_Pause); }));
      Tap(Button(Ui()->m_Pause, "Card/Home"));
    } else {
      Key("escape");
    }
    ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_Home); }));
  }

  std::shared_ptr<testing_support::RecordingTracker> tracker_;
};

TEST_F(ShooterAds, TheContinueVideoWatchedToItsEndContinuesAndClosedEarlyEndsTheGame) {
  ASSERT_NO_FATAL_FAILURE(StartShooter());
  ASSERT_NO_FATAL_FAILURE(EnterPlay());
  ASSERT_EQ(Board()->m_ContinueGame, 2);

  // The board is full, a video is ready: the offer; its button plays the video over the game.
  ASSERT_TRUE(Ready(AdFormat::Rewarded));
  ASSERT_NO_FATAL_FAILURE(FillBoard());
  ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_Continue); }));
  Tap(Button(Ui()->m_Continue, "Card/Watch"));
  ASSERT_NE(ads().Showing(), nullptr);
  EXPECT_EQ(Board()->State(), State::Pause);
  EXPECT_FALSE(Ui()->m_Continue->m_ShowTimer);
  // The offer's count-down does not run out behind the video.
  ASSERT_TRUE(ads().WatchToEnd());
  ASSERT_TRUE(RunUntil([] { return Board()->State() == State::Handle; }));
  EXPECT_EQ(Board()->m_ContinueGame, 1);
  EXPECT_EQ(Flow()->ContinueCountText->text(), "0");
  EXPECT_FALSE(Ui()->m_Continue->UIState());
  EXPECT_FALSE(Ui()->m_GameOver->UIState());

  // Full again, one continue left: this time the video is closed before its end.
  ASSERT_TRUE(Ready(AdFormat::Rewarded));
  ASSERT_NO_FATAL_FAILURE(FillBoard());
  ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_Continue); }));
  Tap(Button(Ui()->m_Continue, "Card/Watch"));
  ASSERT_TRUE(ads().CloseEarly());
  ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_GameOver); }));
  EXPECT_EQ(Board()->State(), State::GameOver);
  EXPECT_EQ(Board()->m_ContinueGame, 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("BRICKCOUNT", -1), 0);
  EXPECT_EQ(Shows("Max_RewardedVideo_Show"), (std::vector<std::string>{"WatchAD", "WatchAD"}));
}

TEST_F(ShooterAds, TheCoinVideoGrantsItsCoinsOnce) {
  ASSERT_NO_FATAL_FAILURE(StartShooter());
  // A game over without a continue: the game-over screen offers coins for a video.
  ASSERT_NO_FATAL_FAILURE(EnterPlay());
  Board()->m_ContinueGame = 0;
  ASSERT_TRUE(Ready(AdFormat::Rewarded));
  ASSERT_TRUE(Ready(AdFormat::Interstitial));
  ASSERT_NO_FATAL_FAILURE(FillBoard());
  ASSERT_TRUE(ads().RunUntil([this] { return ads().Showing() != nullptr; })) << "no game-over interstitial";
  ASSERT_TRUE(ads().Close());
  ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_GameOver); }));
  GameOverPanel* over = Ui()->m_GameOver;
  ASSERT_TRUE(over->m_WatchMoneyBtn->activeInHierarchy());
  const int before = Data()->Money();

  // Closed early: nothing.
  Tap(over->m_WatchMoneyBtn);
  ASSERT_TRUE(ads().CloseEarly());
  game().Seconds(1.0f);
  EXPECT_EQ(Data()->Money(), before);
  EXPECT_TRUE(over->m_WatchMoneyBtn->activeSelf());

  // Watched: 25 coins, stored at once, the coins counted up, and the watch buttons go.
  ASSERT_TRUE(Ready(AdFormat::Rewarded));
  Tap(over->m_WatchMoneyBtn);
  ASSERT_TRUE(ads().WatchToEnd());
  game().Seconds(3.0f);
  const int after = before + GameManager::WatchVideoMoney;
  EXPECT_EQ(Data()->Money(), after);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("MONEY", -1), after);
  EXPECT_FALSE(over->m_WatchMoneyBtn->activeSelf());
  EXPECT_FALSE(Ui()->m_Home->m_WatchMoneyBtn->activeSelf());
  EXPECT_EQ(over->m_Money->text(), FormatThousands(after));
  // Tapping where the button was gives nothing more.
  Tap(over->m_WatchMoneyBtn);
  game().Seconds(1.0f);
  EXPECT_EQ(ads().Showing(), nullptr);
  EXPECT_EQ(Data()->Money(), after);
  EXPECT_EQ(Shows("Max_RewardedVideo_Show"), (std::vector<std::string>{"OnClickOpenWatch", "OnClickOpenWatch"}));
}

// Every interstitial point: the point is reached as the player reaches it, the interstitial
// shows over the game (the game stands still), and once it is closed the flow goes on.
TEST_F(ShooterAds, AnInterstitialAtEachFlowPointShowsAndReturnsToTheFlow) {
  ASSERT_NO_FATAL_FAILURE(StartShooter());
  struct Point {
    const char* key;
    std::function<void()> reach;
    std::function<bool()> after;  // the screen the flow goes on to
  };
  const Point points[] = {
      {"GameOver",
       [this] {
         ASSERT_NO_FATAL_FAILURE(EnterPlay());
         Data()->m_AD = true;
         Board()->m_ContinueGame = 0;
         ASSERT_NO_FATAL_FAILURE(FillBoard());
       },
       [] { return Shown(Ui()->m_GameOver); }},
      {"PopGameHome",
       [this] {
         Ui()->OpenPopPanel(nullptr, 0.0f);
         ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_Pop); }));
         Tap(Button(Ui()->m_Pop, "Card/Home"));
       },
       [] { return Shown(Ui()->m_Home) && Board()->State() == State::None; }},
      {"AchievementContinue",
       [this] {
         ASSERT_NO_FATAL_FAILURE(EnterPlay());
         // Two 1024s in column 0 make the game's first 2048: the milestone message.
         MergeInFirstColumn(1024, [] { return Shown(Ui()->m_Achievement); });
         ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_Achievement); }));
         Tap(Button(Ui()->m_Achievement, "Card/Continue"));
       },
       [] { return !Ui()->UIState() && Board()->State() == State::StartWait; }},
      {"ShowVideo", [] { Flow()->ShowVideo(); }, [] { return !Ui()->m_Loading->UIState() && Shown(Ui()->m_Home); }},
  };
  for (const Point& point : points) {
    SCOPED_TRACE(point.key);
    ASSERT_NO_FATAL_FAILURE(GoHome());
    ASSERT_TRUE(Ready(AdFormat::Interstitial));
    tracker_->Clear();
    ASSERT_NO_FATAL_FAILURE(point.reach());
    ASSERT_TRUE(ads().RunUntil([this] { return ads().Showing() != nullptr; }, 10.0)) << "no interstitial";
    game().Frames(2);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(ads().Close());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Shows("Max_Interstitial_Show"), (std::vector<std::string>{point.key}));
    EXPECT_TRUE(RunUntil(point.after));
  }
}

// The operator switches the network to never fill (the devserver's ad switch, which the network
// reads before each load): each point takes the path it takes without a video.
class ShooterNoFill : public ShooterAds {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.ok()) << server_.error();
    engine::HttpRequest request;
    request.method = "POST";
    request.url = server_.Url("/admin/ads");
    request.headers = {{"Content-Type", "application/json"}};
    request.body = R"({"fill": "never"})";
    ASSERT_EQ(engine::HttpClient::SendSync(request).status, 200);
    ShooterAds::SetUp();
  }
  void EditGameConfig(nlohmann::json& entry) override {
    ShooterAds::EditGameConfig(entry);
    entry["adConfigs"][0]["desktopNetwork"]["switchUrl"] = server_.Url("/admin/ads");
  }
  testing_support::DevServer server_;
};

TEST_F(ShooterNoFill, EveryPointTakesItsNoVideoPath) {
  ASSERT_NO_FATAL_FAILURE(StartShooter());
  ASSERT_TRUE(ads().RunUntil(
      [this] { return ads().network().Status(AdFormat::Rewarded, testing_support::kTestRewardUnit).failures >= 1; }));
  EXPECT_EQ(ads().network().Status(AdFormat::Rewarded, testing_support::kTestRewardUnit).lastErrorCode, 204);
  const int before = Data()->Money();

  // The full board with ads on and no video: straight to the game over; no coin button there.
  ASSERT_NO_FATAL_FAILURE(EnterPlay());
  ASSERT_NO_FATAL_FAILURE(FillBoard());
  ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_GameOver); }));
  EXPECT_FALSE(Ui()->m_Continue->UIState());
  EXPECT_FALSE(Ui()->m_GameOver->m_WatchMoneyBtn->activeSelf());
  // The coin video asked for all the same: the video-waiting overlay, no coins.
  Flow()->OnClickOpenWatch();
  EXPECT_TRUE(RunUntil([] { return Shown(Ui()->m_gameOverWatch); }));
  Key("escape");
  ASSERT_TRUE(RunUntil([] { return !Ui()->m_gameOverWatch->UIState(); }));

  // The continue offer of an ad-free player: its button finds no video, the game ends.
  Key("escape");
  ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_Home); }));
  ASSERT_NO_FATAL_FAILURE(EnterPlay());
  Data()->m_AD = false;
  ASSERT_NO_FATAL_FAILURE(FillBoard());
  ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_Continue); }));
  Tap(Ui()->m_Continue->gameObject()->Find("Card/Watch"));
  ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_GameOver); }));
  EXPECT_EQ(Board()->State(), State::GameOver);

  // The loading point and the pop panel's points: the flow goes on, nothing shows.
  Key("escape");
  ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_Home); }));
  Flow()->ShowVideo();
  ASSERT_TRUE(RunUntil([] { return !Ui()->m_Loading->UIState(); }));
  Ui()->OpenPopPanel(nullptr, 0.0f);
  ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_Pop); }));
  Tap(Ui()->m_Pop->gameObject()->Find("Card/Home"));
  ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_Home); }));
  game().Seconds(1.0f);
  EXPECT_EQ(ads().Showing(), nullptr);
  EXPECT_TRUE(tracker_->Named("Max_Interstitial_Show").empty());
  EXPECT_TRUE(tracker_->Named("Max_RewardedVideo_Show").empty());
  EXPECT_EQ(Data()->Money(), before);
}

}  // namespace
}  // namespace shooter_test
