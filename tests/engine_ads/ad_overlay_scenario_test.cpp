// The desktop ad network's full-screen ads and banner in real headless frames: what is drawn,
// scripted closing, the reward only at the end of the video, and the game paused meanwhile.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "ads_test_env.h"
#include "engine/ads/ad_banner.h"
#include "engine/ads/ad_debugger.h"
#include "engine/ads/ad_overlay.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_objects.h"
#include "support/ad_driver.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace engine_ads_test {
namespace {

using engine::AdFormat;
using testing_support::AdDriver;
using testing_support::HeadlessGame;

// A red game board lies under the ads, and the tests read back pixels, notices, time scale and
// input counts to see what the player and the game would notice. The fixture starts the network
// with short timings, waits until one rewarded ad and one interstitial are loaded, then clears the
// notices so that each test begins at its own show. Scripted input is queued with Play and takes
// effect as frames run. GameProbe records what leaks through to the game while an ad or the
// debugger panel is up.
constexpr const char* kReward = "reward-unit";
constexpr const char* kInterstitial = "interstitial-unit";
constexpr engine::Color kGameColour{0.9f, 0.1f, 0.1f, 1.0f};

// The game under the ad: what its frame logic sees.
class GameProbe : public engine::Behaviour<GameProbe> {
 public:
  int presses = 0;
  int escapes = 0;
  float scaledTime = 0.0f;
  void Update() override {
    if (engine::Input::GetMouseButtonDown(0)) ++presses;
    // Key down and key up both count, so an ad that swallows the press but lets the release
    // through is caught as well.
    if (engine::Input::GetKeyDown(engine::Key::Escape) || engine::Input::GetKeyUp(engine::Key::Escape)) ++escapes;
    // Scaled time stands still while the time scale is 0, so this sum shows whether the game was
    // paused.
    scaledTime += engine::Time::deltaTime();
  }
};

bool Near(engine::Pixel p, engine::Color c) {
  auto close = [](std::uint8_t v, float f) {
    return std::abs(static_cast<int>(v) - static_cast<int>(f * 255.0f)) <= 3;
  };
  return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
}

class AdOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* canvas = engine::UI::MakeOverlayCanvas("GameCanvas", 0);
    // The box is far larger than the screen points sampled here, so a point with nothing above it
    // shows the game colour.
    engine::UI::MakeBox("Board", canvas, {8000.0f, 8000.0f}, {}, kGameColour);
    probe_ = canvas->AddComponent<GameProbe>();
    engine::AdNetworkSettings s = testing_support::TestNetworkSettings();
    // The video can be closed from 0.5 s on but pays out at 2 s, which leaves a window for closing
    // it early without a reward.
    s.rewardVideoSeconds = 2.0f;
    s.rewardCloseAfterSeconds = 0.5f;
    s.interstitialCloseAfterSeconds = 1.0f;
    StartNetwork(ads(), s);
    ads().LoadRewardedAd(kReward);
    ads().LoadInterstitial(kInterstitial);
    // Loads finish on another thread; waiting here makes both ads ready before a test shows one.
    ASSERT_TRUE(ads().WaitForLoads(std::chrono::seconds(5)));
    // The two "loaded" notices are dropped, so the lists in the tests start with "displayed".
    notices_.Clear();
  }

  engine::DesktopAdNetwork& ads() { return game_.engine().ads(); }
  engine::Pixel PixelAtScreen(engine::Vec2 px) {
    // A new picture is drawn before the read, so the pixel reflects the current state and not the
    // last frame that happened to be drawn.
    game_.engine().renderer().DrawFrame();
    return game_.engine().renderer().ReadPixel(static_cast<int>(px.x), static_cast<int>(px.y));
  }
  // Turns a point in the overlay's canvas units into screen pixels. An overlay must be showing,
  // since its pointer is used without a check.
  engine::Pixel PixelOnOverlay(engine::Vec2 canvasPoint) {
    const engine::Canvas* canvas = ads().overlay()->gameObject()->GetComponent<engine::Canvas>();
    return PixelAtScreen(engine::UI::CanvasToScreen(*canvas, canvasPoint));
  }
  // A press and release of the primary pointer at a screen point, over two frames.
  void ClickAt(engine::Vec2 viewport) {
    // For (0.5, 0.5) the script reads "0.0 down 0.500000 0.500000" and then "0.04 up 0.500000
    // 0.500000", one event per line.
    const std::string at = " " + std::to_string(viewport.x) + " " + std::to_string(viewport.y) + "\n";
    game_.Play("0.0 down" + at + "0.04 up" + at);
    game_.Frames(6);
  }

  // The game is declared first because the driver and the notice log are built from it; members
  // are destroyed in reverse, so both go before it.
  HeadlessGame game_;
  AdDriver driver_{game_};
  NoticeLog notices_{game_.engine().ads()};
  GameProbe* probe_ = nullptr;
};

TEST_F(AdOverlayTest, ARewardVideoCoversTheGamePausesItAndClosedEarlyGrantsNothing) {
  // A scale other than the usual 1 shows later that closing the ad restores the earlier value
  // instead of resetting it.
  engine::Time::SetTimeScale(0.5f);
  ads().ShowRewardedAd(kReward);
  engine::AdOverlay* overlay = ads().overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(game_.engine().audio().paused());
  EXPECT_TRUE(notices_.All().empty()) << "displayed on the first frame on screen";
  game_.Frames(1);
  ASSERT_EQ(notices_.Whats(), (std::vector<std::string>{"displayed"}));
  EXPECT_TRUE(notices_.All()[0].mainThread);

  // Drawn in the one frame: the backdrop at the edge, the generated card inside; the game is hidden.
  EXPECT_TRUE(Near(PixelAtScreen({2.0f, 2.0f}), {0.04f, 0.04f, 0.07f}));
  EXPECT_TRUE(Near(PixelOnOverlay({-265.0f, -360.0f}), overlay->creative().background));
  testing_support::TempDir dir("kestrel-ad-shot");
  const std::string shot = (dir.path() / "ad.png").string();
  ASSERT_TRUE(game_.engine().renderer().SavePNG(shot));
  // The size only proves that a real image was written; the pixels were checked above.
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);
  EXPECT_NE(overlay->countdownText()->text().find("Reward in 2 s"), std::string::npos);

  // Not closable yet: the close button is hidden, keys do nothing, the game sees no key.
  EXPECT_FALSE(overlay->closable());
  EXPECT_FALSE(overlay->closeButton()->gameObject()->activeSelf());
  game_.Play("0.0 key escape\n");
  game_.Frames(3);
  EXPECT_NE(ads().overlay(), nullptr);
  // Calling Close directly is refused too, so the waiting time does not depend on the hidden
  // button alone.
  EXPECT_FALSE(overlay->Close());

  // Closable after 0.5 s; a scripted click on the close button ends it before the reward.
  ASSERT_TRUE(driver_.RunUntil([&] { return overlay->closable(); }, 2.0));
  EXPECT_TRUE(overlay->closeButton()->gameObject()->activeSelf());
  // The click goes through scripted pointer input at the button's position, the same route as a
  // player's press.
  ClickAt(driver_.CloseButtonViewport());
  EXPECT_EQ(ads().overlay(), nullptr);
  EXPECT_EQ(notices_.Whats(), (std::vector<std::string>{"displayed", "hidden"}));
  // The scale from before the show is back, at 0.5.
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
  EXPECT_FALSE(game_.engine().audio().paused());
  EXPECT_EQ(probe_->presses, 0) << "the closing press never reached the game";
  EXPECT_EQ(probe_->escapes, 0);
  EXPECT_TRUE(Near(PixelAtScreen({225.0f, 400.0f}), kGameColour));

  // The game runs again and reads input again.
  const float before = probe_->scaledTime;
  ClickAt({0.5f, 0.5f});
  EXPECT_GT(probe_->scaledTime, before);
  // Exactly 1: this click arrived and the earlier one on the close button did not.
  EXPECT_EQ(probe_->presses, 1);
}

TEST_F(AdOverlayTest, ARewardVideoWatchedToItsEndGrantsTheRewardOnceAndKeysCloseIt) {
  // Taken before the show, so any game time that passes during the video would show up as a
  // difference.
  const float startScaled = probe_->scaledTime;
  ads().ShowRewardedAd(kReward);
  engine::AdOverlay* overlay = ads().overlay();
  // The limit of 5 s is well above the 2 s video, so a reward that never comes fails the test
  // instead of hanging it.
  ASSERT_TRUE(driver_.RunUntil([&] { return overlay->rewardGranted(); }, 5.0));
  EXPECT_GE(overlay->elapsed(), 2.0f);
  // No "hidden" yet: the ad stays on screen after the reward until the player closes it.
  EXPECT_EQ(notices_.Whats(), (std::vector<std::string>{"displayed", "reward"}));
  EXPECT_EQ(overlay->countdownText()->text(), "Reward granted");
  EXPECT_FLOAT_EQ(overlay->progressBar()->fillAmount(), 1.0f);
  EXPECT_EQ(probe_->scaledTime, startScaled) << "no game time passed while the ad showed";

  // Return closes it; Escape right after, while the ad is closing, changes nothing: one hidden
  // notice, and neither key reaches the game.
  engine::Ref<engine::AdOverlay> shown(overlay);
  game_.Play("0.0 key return\n0.0 key escape\n");
  // Both keys are due at time 0.0, so a single frame handles Return and Escape together.
  game_.Frames(1);
  EXPECT_EQ(ads().overlay(), nullptr);
  EXPECT_EQ(shown.get(), nullptr);
  game_.Frames(4);
  EXPECT_EQ(notices_.Whats(), (std::vector<std::string>{"displayed", "reward", "hidden"}));
  EXPECT_EQ(probe_->escapes, 0);
}

TEST_F(AdOverlayTest, AnInterstitialCountsDownToItsCloseButtonAndClicksReachTheAdvertiser) {
  ads().ShowInterstitial(kInterstitial);
  engine::AdOverlay* overlay = ads().overlay();
  ASSERT_NE(overlay, nullptr);
  // An interstitial has no progress bar, so code shared between the two kinds must allow for null
  // here.
  EXPECT_EQ(overlay->progressBar(), nullptr);
  game_.Frames(1);
  EXPECT_EQ(overlay->countdownText()->text(), "Close in 1 s");
  // The button is pressed directly, without pointer input. The click is reported and the ad stays
  // open, since the test goes on to wait for its close button.
  overlay->actionButton()->Press();
  EXPECT_EQ(notices_.Whats(), (std::vector<std::string>{"displayed", "clicked"}));
  EXPECT_EQ(notices_.All()[1].format, AdFormat::Interstitial);
  ASSERT_TRUE(driver_.RunUntil([&] { return overlay->closable(); }, 3.0));
  // Once the ad can be closed, the countdown text is emptied.
  EXPECT_EQ(overlay->countdownText()->text(), "");
  game_.Play("0.0 key escape\n");
  game_.Frames(3);
  EXPECT_EQ(ads().overlay(), nullptr);
  EXPECT_EQ(notices_.Count("hidden"), 1);
  EXPECT_EQ(notices_.Count("reward"), 0);
  EXPECT_EQ(probe_->escapes, 0) << "the closing key never reached the game";
}

TEST_F(AdOverlayTest, TheBannerIsAStripAtTheBottomInItsBackgroundThatShowsTheAdvertiserOnceFilled) {
  ads().CreateBanner("banner-unit", engine::BannerPosition::BottomCenter);
  ads().SetBannerBackgroundColor("banner-unit", engine::Color::white());
  game_.Frames(1);
  EXPECT_TRUE(Near(PixelAtScreen({225.0f, 3.0f}), kGameColour)) << "hidden until shown";
  ads().ShowBanner("banner-unit");
  ASSERT_TRUE(driver_.RunUntil([&] { return ads().banner("banner-unit")->filled(); }, 5.0));
  // The height is in canvas units and the scale factor turns it into screen pixels. If the strip
  // were 50 units high at scale 1.5, it would end at 75 and the probe above it would sit at 78.
  // Heights count from the bottom of the screen.
  const float stripTop = engine::AdBanner::kHeight *
                         ads().banner("banner-unit")->gameObject()->GetComponent<engine::Canvas>()->scaleFactor();
  // The left corner shows the background colour even though the banner is filled.
  EXPECT_TRUE(Near(PixelAtScreen({3.0f, 3.0f}), engine::Color::white()));
  EXPECT_TRUE(Near(PixelAtScreen({3.0f, stripTop + 3.0f}), kGameColour));
  EXPECT_TRUE(Near(PixelAtScreen({225.0f, 780.0f}), kGameColour));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "a banner does not pause the game";

  ads().HideBanner("banner-unit");
  game_.Frames(1);
  EXPECT_TRUE(Near(PixelAtScreen({3.0f, 3.0f}), kGameColour));

  // A banner that never fills still shows its background when asked to.
  driver_.NeverFill();
  ads().CreateBanner("other-banner", engine::BannerPosition::BottomCenter);
  ads().SetBannerBackgroundColor("other-banner", engine::Color{0.0f, 0.0f, 1.0f, 1.0f});
  ads().ShowBanner("other-banner");
  // The load has to finish first; otherwise an unfilled banner might just be one that is still
  // waiting.
  ASSERT_TRUE(ads().WaitForLoads(std::chrono::seconds(5)));
  game_.Frames(3);
  EXPECT_FALSE(ads().banner("other-banner")->filled());
  EXPECT_TRUE(Near(PixelAtScreen({3.0f, 3.0f}), {0.0f, 0.0f, 1.0f}));
}

TEST_F(AdOverlayTest, TheMediationDebuggerListsTheUnitsAndEscapeClosesIt) {
  ads().ShowMediationDebugger();
  engine::AdDebugger* panel = ads().debugger();
  ASSERT_NE(panel, nullptr);
  game_.Frames(10);
  const std::string text = panel->text()->text();
  EXPECT_NE(text.find("rewarded 'reward-unit': ready"), std::string::npos) << text;
  EXPECT_NE(text.find("interstitial 'interstitial-unit': ready"), std::string::npos) << text;
  // The key set by StartNetwork is 12 characters long; the panel shows its first four and the
  // length, and the next check makes sure the full key is absent.
  EXPECT_NE(text.find("SDK key: test... (12 characters)"), std::string::npos) << text;
  EXPECT_EQ(text.find("test-sdk-key"), std::string::npos);
  game_.Play("0.0 key escape\n");
  game_.Frames(3);
  EXPECT_EQ(ads().debugger(), nullptr);
  // The key that closed the panel was kept from the game, just as with an ad.
  EXPECT_EQ(probe_->escapes, 0);
  ClickAt({0.5f, 0.5f});
  EXPECT_EQ(probe_->presses, 1) << "the game has its input back";
}

}  // namespace
}  // namespace engine_ads_test
