// Drives the desktop ad network of a headless game, for tests of the ad points (the facade,
// and the flow's continue offer, coin video and interstitials).
//
//   testing_support::TestMaxAdConfig()      a "max" ad configuration for tests: reward and
//                                           interstitial units, error reports on, and network
//                                           settings that answer loads at once and fill, a 1 s
//                                           reward video closable after 0.2 s, an interstitial
//                                           closable at once, no runtime switch
//   testing_support::AdDriver ads(game);    the game's ad network
//   ads.network()                           engine::DesktopAdNetwork
//   ads.Settings(edit)                      changes the network's settings now (after InitAd, which
//                                           installs the configuration's)
//   ads.NeverFill() / AlwaysFill()          every later load fails with 204 / fills
//   ads.WaitForLoads()                      until no load is in flight (5 s real time at most; a
//                                           load whose latency has not passed needs frames)
//   ads.RunUntil(done, seconds)             frames until done() (real-time bounded as well)
//   ads.RunUntilReady(format)               frames until the unit of that kind is ready
//   ads.Showing()                           the full-screen ad up now, or nullptr
//   ads.WatchToEnd()                        frames until the shown reward video has granted its
//                                           reward, then closes it; false when nothing showed
//   ads.CloseEarly()                        frames until the close button shows, closes before the
//                                           reward; false when nothing showed or it ended first
//   ads.Close()                             frames until closable, closes (any kind)
//   ads.CloseButtonViewport()               the close button's centre, viewport coordinates
// Every closing helper runs two more frames, so the notifications posted to the main thread
// have reached the listeners when it returns.
#pragma once

#include <chrono>
#include <functional>

#include "config/ad_config.h"
#include "engine/ads/ad_overlay.h"
#include "engine/ads/desktop_ad_network.h"
#include "support/engine_fixture.h"

namespace testing_support {

constexpr const char* kTestRewardUnit = "test-reward";
constexpr const char* kTestInterstitialUnit = "test-interstitial";
constexpr const char* kTestBannerUnit = "test-banner";

TovarGames::Config::AdConfig TestMaxAdConfig();
engine::AdNetworkSettings TestNetworkSettings();

class AdDriver {
 public:
  explicit AdDriver(HeadlessGame& game) : game_(game) {}

  engine::DesktopAdNetwork& network() { return game_.engine().ads(); }
  void Settings(const std::function<void(engine::AdNetworkSettings&)>& edit);
  void NeverFill();
  void AlwaysFill();
  bool WaitForLoads(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  bool RunUntil(const std::function<bool()>& done, double maxSeconds = 10.0);
  bool RunUntilReady(engine::AdFormat format, double maxSeconds = 10.0);
  engine::AdOverlay* Showing() { return network().overlay(); }
  bool WatchToEnd();
  bool CloseEarly();
  bool Close();
  engine::Vec2 CloseButtonViewport();

 private:
  bool CloseShown(bool requireReward, bool requireEarly);
  HeadlessGame& game_;
};

}  // namespace testing_support
