// The re-entry splash: registered with the host when configured, and on each return to the
// foreground a splash at most every three minutes.
#include "ads/reenter_ad.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "ads/splash_application_state_listener.h"
#include "ads_test_env.h"
#include "engine/host/desktop_host.h"
#include "engine/host/local_time.h"
#include "engine/store/player_prefs.h"

namespace ads_test {
namespace {

using TovarGames::ad::ReenterAd;
using TovarGames::ad::SplashApplicationStateListener;

// Each test starts with a desktop host and a debug adapter that has the splash and the re-entry
// option switched on. Returns to the foreground are simulated through the host, and splashes are
// counted by the debug adapter's log lines. What decides about a splash is the time stored in the
// player preferences, which the tests age, delete or spoil instead of waiting. The host must exist
// before InitAd, which is where the listener gets registered with it.
class ReenterAdTest : public AdsTest {
 protected:
  void SetUp() override {
    host_ = std::make_unique<engine::DesktopHost>(game_->runtime(),
                                                  engine::DesktopHostOptions{.dataDir = game_->dataDir()});
    AdConfig splash = Serving("debug", true, true);
    splash.enableSplash = true;
    splash.enableReenterAd = true;
    ads()->InitAd({splash}, GameConfigWith());
    game_->Frames(2);
  }
  void TearDown() override { host_.reset(); }

  // Counts from the start of the test, so the splash shown during SetUp is included.
  int Splashes() const { return logs_.Count("show debug splash"); }
  void StoreMinutesAgo(double minutes) {
    // Minutes are held as a double to allow fractions: 3.02 minutes is 181.2 seconds, just over
    // the limit.
    const auto ago =
        std::chrono::duration_cast<engine::WallClock::duration>(std::chrono::duration<double, std::ratio<60>>(minutes));
    engine::PlayerPrefs::SetString(SplashApplicationStateListener::kReenterTimeKey,
                                   engine::FormatIsoTime(engine::SystemNow() - ago));
  }
  void ReturnToForeground() {
    host_->NotifyForeground();
    game_->Frames(2);
  }

  std::unique_ptr<engine::DesktopHost> host_;
};

TEST_F(ReenterAdTest, TheListenerReachesTheHostAndTheStartSplashIsShownOnce) {
  ASSERT_TRUE(ReenterAd::IsInstantiated());
  ASSERT_NE(ReenterAd::Instance()->StateListener, nullptr);
  EXPECT_EQ(host_->stateListener(), ReenterAd::Instance()->StateListener);
  EXPECT_EQ(host_->stateListener()->interfaceName(), "cn.tovar.game.android.ApplicationStateListener");
  EXPECT_TRUE(ads()->isFirstShowSplash);
  EXPECT_EQ(Splashes(), 1);
}

TEST_F(ReenterAdTest, ASplashAtMostEveryThreeMinutesAndNoneWhenTheStoredTimeIsBroken) {
  struct Case {
    const char* name;
    double minutesAgo;  // < 0: nothing stored
    bool splash;
  };
  // The cases share one game and run in this order, so expectations are relative to the count
  // taken before each return.
  for (const Case c : {Case{"first return", -1.0, true}, Case{"two minutes after", 2.0, false},
                       Case{"three minutes after", 3.02, true}}) {
    SCOPED_TRACE(c.name);
    if (c.minutesAgo < 0) {
      engine::PlayerPrefs::DeleteKey(SplashApplicationStateListener::kReenterTimeKey);
    } else {
      StoreMinutesAgo(c.minutesAgo);
    }
    const std::string before = engine::PlayerPrefs::GetString(SplashApplicationStateListener::kReenterTimeKey, "");
    const int splashes = Splashes();
    ReturnToForeground();
    EXPECT_EQ(Splashes(), splashes + (c.splash ? 1 : 0));
    // The line is logged only when a splash follows, and the start splash has none. After the
    // three cases it stands at 1, 1 and 2.
    EXPECT_EQ(logs_.Count("SplashApplicationStateListener onForeground"), Splashes() - 1);
    const std::string after = engine::PlayerPrefs::GetString(SplashApplicationStateListener::kReenterTimeKey, "");
    if (c.splash) {
      const auto stored = engine::ParseIsoTime(after);
      ASSERT_TRUE(stored);
      // Shows that the time was written anew: the aged value would be about 181 seconds old.
      EXPECT_LT(engine::SystemNow() - *stored, std::chrono::seconds(5));
    } else {
      // A refused return leaves the stored time alone, so frequent returns do not push the next
      // splash back.
      EXPECT_EQ(after, before);
    }
  }

  // Text that does not parse as a time leads to one error line and no splash, unlike a missing
  // entry, which counts as a first return.
  engine::PlayerPrefs::SetString(SplashApplicationStateListener::kReenterTimeKey, "yesterday at noon");
  const int splashes = Splashes();
  ReturnToForeground();
  EXPECT_EQ(Splashes(), splashes);
  EXPECT_EQ(logs_.Starting("onForeground Error").size(), 1u);
}

}  // namespace
}  // namespace ads_test
