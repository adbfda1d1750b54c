// An ad point of the game from end to end in real headless frames: AdUtils::ShowAD, the facade,
// the MAX adapter and the desktop ad network's overlay, closed by scripted input.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ads/ad_manager.h"
#include "ads/ad_utils.h"
#include "ads_test_env.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_objects.h"
#include "support/ad_driver.h"

namespace ads_test {
namespace {

using engine::AdFormat;
using TovarGames::ad::AdShowListener;
using TovarGames::ad::AdUtils;

// An opaque colour for the game's board, so that one pixel tells whether the game or an ad is in
// front.
constexpr engine::Color kGameColour{0.1f, 0.6f, 0.2f, 1.0f};

// The base class must have game_ ready before SetUp, because driver_ is built from it along with
// the other members.
class AdPointsTest : public AdsTest {
 protected:
  void SetUp() override {
    engine::GameObject* canvas = engine::UI::MakeOverlayCanvas("GameCanvas", 0);
    // Far larger than the view, so the sampled pixel lands on the board unless something is drawn
    // over it.
    engine::UI::MakeBox("Board", canvas, {8000.0f, 8000.0f}, {}, kGameColour);
    ads()->InitAd({testing_support::TestMaxAdConfig()}, GameConfigWith([](auto& c) {
                    c.preloadAdAfterClose = true;
                    // A load every second keeps the waits short and retries soon after a failed
                    // one.
                    c.adLoadInterval = 1;
                  }));
  }

  // Counts the two endings apart: close stands for a granted reward, dismiss for the ad going
  // away. A video watched to the end raises both, one left early raises dismiss alone.
  std::shared_ptr<AdShowListener> Counting() {
    auto listener = std::make_shared<AdShowListener>();
    listener->onCloseListener = [this](const std::string&) { ++granted_; };
    listener->onDissmissListener = [this](const std::string&) { ++dismissed_; };
    return listener;
  }
  // Draws a new frame first, so the pixel shows the present state. The tolerance of 3 absorbs
  // rounding: red 0.1 is 25.5 of 255 and is cut to 25 here, while the renderer may give 26.
  bool GameVisible() {
    game_->engine().renderer().DrawFrame();
    const engine::Pixel p = game_->engine().renderer().ReadPixel(225, 400);
    auto near = [](std::uint8_t v, float f) {
      return std::abs(static_cast<int>(v) - static_cast<int>(f * 255.0f)) <= 3;
    };
    return near(p.r, kGameColour.r) && near(p.g, kGameColour.g) && near(p.b, kGameColour.b);
  }
  // An ad cannot be closed right away, so this waits up to 5 s for it to allow that. A failed
  // ASSERT leaves this helper only; the test itself runs on.
  void ClickClose() {
    ASSERT_TRUE(driver_.RunUntil([this] { return driver_.Showing() && driver_.Showing()->closable(); }, 5.0));
    const engine::Vec2 at = driver_.CloseButtonViewport();
    const std::string where = " " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
    // Press and release at the same point make a click; the frames after it give the script time
    // to play and the overlay time to go.
    game_->Play("0.0 down" + where + "0.05 up" + where);
    game_->Frames(6);
  }

  testing_support::AdDriver driver_{*game_};
  int granted_ = 0;
  int dismissed_ = 0;
  int fallbacks_ = 0;
};

TEST_F(AdPointsTest, AContinueVideoPlaysOverTheGameAndOnlyAWatchedOneGrantsTheReward) {
  ASSERT_TRUE(driver_.RunUntilReady(AdFormat::Rewarded));
  AdUtils::ShowAD(
      Counting(), "WatchAD", false, [this] { ++fallbacks_; }, "pos2");
  game_->Frames(1);
  ASSERT_NE(driver_.Showing(), nullptr);
  EXPECT_FALSE(GameVisible());

  // Closed early by a click on its close button: dismissed, nothing granted.
  ClickClose();
  EXPECT_EQ(driver_.Showing(), nullptr);
  EXPECT_TRUE(GameVisible());
  EXPECT_EQ(granted_, 0);
  EXPECT_EQ(dismissed_, 1);

  // The after-close load brings the next one; watched to the end it grants once.
  ASSERT_TRUE(driver_.RunUntilReady(AdFormat::Rewarded));
  AdUtils::ShowAD(
      Counting(), "WatchAD", false, [this] { ++fallbacks_; }, "pos2");
  game_->Frames(1);
  ASSERT_TRUE(driver_.WatchToEnd());
  // The totals run over both videos: one grant, from the second, and a dismissal from each.
  // Neither took the fallback.
  EXPECT_EQ(granted_, 1);
  EXPECT_EQ(dismissed_, 2);
  EXPECT_EQ(fallbacks_, 0);
  EXPECT_EQ(tracker_->Named("RewardVideo_ReqeustShow").size(), 2u);
  EXPECT_EQ(tracker_->Named("Max_RewardedVideo_Show").size(), 2u);
  EXPECT_EQ(tracker_->Named("CanShowReward").back().parameters.at("canShow"), "True");
}

TEST_F(AdPointsTest, AnInterstitialAtAFlowPointShowsAndEscapeReturnsToTheFlow) {
  ASSERT_TRUE(driver_.RunUntilReady(AdFormat::Interstitial));
  AdUtils::ShowAD(Counting(), "GameOver", true, nullptr, "pos2");
  game_->Frames(1);
  ASSERT_NE(driver_.Showing(), nullptr);
  // The game stands still while the ad is up, and closing must bring the scale back to 1 or the
  // game would stay frozen.
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  game_->Play("0.0 key escape\n");
  game_->Frames(4);
  EXPECT_EQ(driver_.Showing(), nullptr);
  EXPECT_EQ(dismissed_, 1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(GameVisible());
  EXPECT_EQ(tracker_->Named("Max_Interstitial_Show").at(0).parameters.at("position"), "GameOver");
}

TEST_F(AdPointsTest, WhenTheNetworkNeverFillsEveryPointTakesItsNoVideoPath) {
  driver_.NeverFill();
  // Waiting for a second failure proves that loading is tried again after the first one.
  ASSERT_TRUE(driver_.RunUntil(
      [this] { return driver_.network().Status(AdFormat::Rewarded, testing_support::kTestRewardUnit).failures >= 2; }));
  AdUtils::ShowAD(
      Counting(), "OnClickOpenWatch", false, [this] { ++fallbacks_; }, "pos2");
  AdUtils::ShowAD(Counting(), "PopGameHome", true, nullptr, "pos2");
  game_->Frames(3);
  // Just the reward request has a fallback. The interstitial passes null and returns with nothing
  // shown and no callback run.
  EXPECT_EQ(fallbacks_, 1);
  EXPECT_EQ(driver_.Showing(), nullptr);
  EXPECT_EQ(granted_ + dismissed_, 0);
  EXPECT_TRUE(GameVisible());
}

}  // namespace
}  // namespace ads_test
