// engine/ads/desktop_ad_network: the ad mediation SDK of the desktop, a whole ad network of
// our own behind MediationSdk (mediation_sdk.h). The engine makes one per run.
//
// Loads run on the SDK's own thread: each first reads the runtime switch (AdSwitch, at the
// settings' switchUrl; after a failed read it is not asked again for kSwitchRetrySeconds), then
// answers after the latency: filled (ready until expirySeconds pass; an expired ad reloads by
// itself, as the real SDK does) or failed with the next of the settings' error codes, at the
// settings' fill rate. Latency and expiry count the game's unscaled time, which the network
// takes at the start of each frame (in a window that is the real time). Headless, the SDK's
// thread works only at that moment, and the frame waits for the work then due, so a headless
// run is reproducible: a load answers at the same frame every time. A load asked for while one of that unit is in
// flight is ignored; one asked for while an ad is ready answers "loaded" at once. Loads before InitializeSdk, without
// an SDK key or without a unit id fail with AdErrorCode::kUnspecified.
//
// A shown reward video or interstitial is an AdOverlay (ad_overlay.h). While it shows, the game
// is paused: the time scale is 0 (restored after), the audio holds, and the game's input reads
// nothing (the capture ends once nothing pressed meanwhile is held, so not even the release of
// the closing press or key reaches the game). Notifications: displayed on its first frame, reward when the video played
// to its end, hidden when closed (after the game resumed), clicked for the action button; a show
// with nothing ready or while another ad is up fails to display, next frame. The banner is an
// AdBanner (ad_banner.h) that loads like an ad when created. Settings come from the extra
// parameter AdNetworkSettings::kExtraParameter (ad_network_settings.h) or SetSettings.
//
//   engine::DesktopAdNetwork ads(runtime);       registers as MediationSdk::Current()
//   ads.SetSettings(settings), settings()
//   ads.overlay()                                the full-screen ad on screen, or nullptr
//   ads.banner(unitId)                           the banner of that unit, or nullptr
//   ads.debugger()                               the open mediation debugger, or nullptr
//   ads.Status(format, unitId)                   loads, fills, failures, shows of a unit
//   ads.WaitForLoads(timeout)                    lets the SDK's thread do what is due now and
//                                                blocks until no load is in flight (its
//                                                notification delivered); false on time-out (a
//                                                load whose latency has not passed needs frames)
//   ads.ExpireNow(format, unitId)                the unit's ready ad expires now (and reloads)
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/ads/ad_network_settings.h"
#include "engine/ads/ad_switch.h"
#include "engine/ads/mediation_sdk.h"
#include "engine/core/object.h"

namespace engine {

class Runtime;
class AdOverlay;
class AdBanner;
class AdDebugger;

class DesktopAdNetwork final : public MediationSdk {
 public:
  static constexpr int kSwitchRetrySeconds = 30;
  static constexpr double kSwitchTimeoutSeconds = 1.0;

  struct UnitStatus {
    bool loading = false;
    bool ready = false;
    int loads = 0;  // loads started (expiry reloads included)
    int fills = 0;
    int failures = 0;
    int shows = 0;
    int lastErrorCode = 0;
  };

  explicit DesktopAdNetwork(Runtime& runtime);
  ~DesktopAdNetwork() override;
  DesktopAdNetwork(const DesktopAdNetwork&) = delete;
  DesktopAdNetwork& operator=(const DesktopAdNetwork&) = delete;

  static DesktopAdNetwork* Current();

  void SetSdkKey(const std::string& sdkKey) override;
  void SetExtraParameter(const std::string& key, const std::string& value) override;
  void InitializeSdk() override;
  bool IsInitialized() const override;
  void ShowMediationDebugger() override;

  void CreateBanner(const std::string& unitId, BannerPosition position) override;
  void SetBannerBackgroundColor(const std::string& unitId, Color colour) override;
  void ShowBanner(const std::string& unitId) override;
  void HideBanner(const std::string& unitId) override;

  void LoadRewardedAd(const std::string& unitId) override;
  bool IsRewardedAdReady(const std::string& unitId) const override;
  void ShowRewardedAd(const std::string& unitId) override;
  void LoadInterstitial(const std::string& unitId) override;
  bool IsInterstitialReady(const std::string& unitId) const override;
  void ShowInterstitial(const std::string& unitId) override;

  AdSubscription Subscribe(AdFormat format, AdCallbacks callbacks) override;

  void SetSettings(const AdNetworkSettings& settings);
  AdNetworkSettings settings() const;
  AdOverlay* overlay() const;
  AdBanner* banner(const std::string& unitId) const;
  AdDebugger* debugger() const;
  UnitStatus Status(AdFormat format, const std::string& unitId) const;
  bool WaitForLoads(std::chrono::milliseconds timeout);
  void ExpireNow(AdFormat format, const std::string& unitId);

 private:
  using Clock = std::chrono::steady_clock;
  using Key = std::pair<AdFormat, std::string>;
  enum class UnitState { Idle, Loading, Ready };
  struct Unit {
    UnitState state = UnitState::Idle;
    std::uint64_t generation = 0;  // a newer load, a show or an expiry voids older tasks
    double expiresAt = 0.0;        // game time
    UnitStatus status;
  };
  struct Outcome {
    bool filled = false;
    int errorCode = 0;
    int latencyMs = 0;
  };
  struct Registry;

  void RequestLoad(AdFormat format, const std::string& unitId);
  void StartLoad(const Key& key, std::uint64_t generation);
  void FinishLoad(const Key& key, std::uint64_t generation, Outcome outcome);
  void Expire(const Key& key, std::uint64_t generation);
  Outcome Decide();  // SDK thread: reads the switch, draws the fill
  AdSwitch ReadSwitch(const std::string& url);
  bool Ready(const Key& key) const;
  void ShowFullscreen(AdFormat format, const std::string& unitId);
  void OnOverlayClosed(AdFormat format, const std::string& unitId);
  void PostDisplayFailed(AdFormat format, const std::string& unitId, int errorCode);
  void Emit(AdFormat format, const std::function<void(const AdCallbacks&)>& call) const;
  double Now() const { return now_.load(); }  // the game's unscaled time, as of this frame
  void Schedule(double at, std::function<void()> task);
  void RunTasks();
  bool TaskDue() const;  // under taskMutex_
  void OnFrame();
  void LoadFinished();
  void PauseGame();
  void ResumeGame();
  void CaptureInput();
  void ReleaseInput();
  std::string Report() const;

  Runtime& runtime_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // posted main-thread work holds it weakly
  std::shared_ptr<Registry> registry_;

  mutable std::mutex mutex_;  // units_, settings_, sdkKey_, initialized_, rng_, switch state
  mutable std::condition_variable loadsDone_;
  std::map<Key, Unit> units_;
  AdNetworkSettings settings_;
  std::mt19937_64 rng_;
  std::size_t nextError_ = 0;  // the settings' error code the next failed load reports
  std::string sdkKey_;
  bool initialized_ = false;
  int loadsInFlight_ = 0;
  AdSwitch lastSwitch_;
  bool switchUnreachable_ = false;
  Clock::time_point switchRetryAt_;

  mutable std::mutex taskMutex_;  // tasks_, stopping_, thread_, gateOpen_, running_; now_ is written under it
  std::condition_variable taskWake_;
  std::condition_variable taskIdle_;
  std::multimap<double, std::function<void()>> tasks_;  // by game time
  std::atomic<double> now_{0.0};
  bool alwaysOpen_ = false;  // a window: the SDK's thread works whenever something is due
  bool gateOpen_ = false;    // headless: it works while the frame (or WaitForLoads) lets it
  bool running_ = false;
  bool stopping_ = false;
  std::thread thread_;

  // Main thread only.
  Ref<AdOverlay> overlay_;
  std::map<std::string, Ref<AdBanner>> banners_;
  Ref<AdDebugger> debugger_;
  std::uint64_t shows_ = 0;
  bool paused_ = false;
  float savedTimeScale_ = 1.0f;
  int captures_ = 0;
  bool releasePending_ = false;
  int frameHook_ = 0;
};

}  // namespace engine
