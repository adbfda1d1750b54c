/*
 * Steers the desktop ad network and steps the headless game until an ad reaches a wanted state.
 * The waits on ad state go through RunUntil, which advances whole frames, so ads progress just as
 * they do in the running game. The three closing calls share CloseShown and differ only in whether
 * the reward must have been granted or must not have been.
 */
#include "support/ad_driver.h"

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"

namespace testing_support {

engine::AdNetworkSettings TestNetworkSettings() {
  engine::AdNetworkSettings s;
  // No delay and a fill rate of 1 make load results independent of timing and chance.
  s.latencyMs = 0;
  s.fillRate = 1.0;
  s.errorCodes = {engine::AdErrorCode::kNoFill};
  s.rewardVideoSeconds = 1.0f;
  s.rewardCloseAfterSeconds = 0.2f;
  s.interstitialCloseAfterSeconds = 0.0f;
  s.switchUrl = "";
  s.seed = 1;
  return s;
}

TovarGames::Config::AdConfig TestMaxAdConfig() {
  TovarGames::Config::AdConfig config;
  config.adID = "max";
  config.enableReward = true;
  config.enableInterstitial = true;
  config.appID = "test-app";
  config.appKey = "test-sdk-key";
  config.rewardID = kTestRewardUnit;
  config.interstitialID = kTestInterstitialUnit;
  config.bannerID = kTestBannerUnit;
  config.enableErrorReport = true;
  config.desktopNetwork = TestNetworkSettings().ToJson();
  return config;
}

void AdDriver::Settings(const std::function<void(engine::AdNetworkSettings&)>& edit) {
  // Editing a copy of the current settings leaves the fields the caller does not touch as they
  // were.
  engine::AdNetworkSettings s = network().settings();
  edit(s);
  network().SetSettings(s);
}

void AdDriver::NeverFill() {
  Settings([](engine::AdNetworkSettings& s) { s.fillRate = 0.0; });
}

void AdDriver::AlwaysFill() {
  Settings([](engine::AdNetworkSettings& s) { s.fillRate = 1.0; });
}

bool AdDriver::WaitForLoads(std::chrono::milliseconds timeout) { return network().WaitForLoads(timeout); }

bool AdDriver::RunUntil(const std::function<bool()>& done, double maxSeconds) {
  engine::Runtime& runtime = game_.runtime();
  // Two limits apply. Unscaled game time still advances when the game's time scale is 0, and the
  // 15 s of real time stops a run whose frames are slow.
  const double end = runtime.unscaledTime + maxSeconds;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!done() && runtime.unscaledTime < end && std::chrono::steady_clock::now() < deadline) {
    runtime.Step();
  }
  // Asked once more so that a condition met by the very last frame still counts.
  return done();
}

bool AdDriver::RunUntilReady(engine::AdFormat format, double maxSeconds) {
  // Any format other than Rewarded is looked up under the interstitial unit.
  const std::string unit = format == engine::AdFormat::Rewarded ? kTestRewardUnit : kTestInterstitialUnit;
  return RunUntil([&] { return network().Status(format, unit).ready; }, maxSeconds);
}

bool AdDriver::CloseShown(bool requireReward, bool requireEarly) {
  engine::AdOverlay* shown = Showing();
  if (!shown) return false;
  // The overlay can go away while frames run, so it is held by a Ref and fetched again after the
  // wait.
  engine::Ref<engine::AdOverlay> overlay(shown);
  auto ready = [&] {
    engine::AdOverlay* o = overlay.get();
    // A vanished overlay ends the wait as well; the check after the wait then turns it into false.
    return !o || (requireReward ? o->rewardGranted() : o->closable());
  };
  if (!RunUntil(ready, 60.0)) return false;
  engine::AdOverlay* o = overlay.get();
  // An early close is refused once the reward is granted. With the test settings the video is
  // closable at 0.2 s and rewards at 1 s, which leaves room between them.
  if (!o || (requireEarly && o->rewardGranted())) return false;
  const bool closed = o->Close();
  game_.Frames(2);
  return closed;
}

bool AdDriver::WatchToEnd() { return CloseShown(true, false); }
bool AdDriver::CloseEarly() { return CloseShown(false, true); }
bool AdDriver::Close() { return CloseShown(false, false); }

engine::Vec2 AdDriver::CloseButtonViewport() {
  engine::AdOverlay* shown = Showing();
  if (!shown) return {};
  const engine::Vec2 px = shown->CloseButtonScreenPoint();
  // Pixels become fractions of the screen: x = 320 on a width of 1280 gives 0.25.
  return {px.x / static_cast<float>(engine::Screen::width()), px.y / static_cast<float>(engine::Screen::height())};
}

}  // namespace testing_support
