// engine/ads/mediation_sdk: the ad mediation SDK as the game's ad adapter drives it (the shape
// of AppLovin MAX): an SDK key, initialisation, a mediation debugger, a banner per unit id,
// and reward videos and interstitials loaded, checked and shown by unit id, with one
// notification per event.
//
//   engine::MediationSdk::Current()          the SDK of this run, or nullptr (then there are no ads)
//   sdk->SetSdkKey(key), SetExtraParameter(key, value), InitializeSdk(), IsInitialized()
//   sdk->ShowMediationDebugger()
//   sdk->CreateBanner(unitId, position), SetBannerBackgroundColor(unitId, colour),
//        ShowBanner(unitId), HideBanner(unitId)
//   sdk->LoadRewardedAd(unitId), IsRewardedAdReady(unitId), ShowRewardedAd(unitId)
//   sdk->LoadInterstitial(unitId), IsInterstitialReady(unitId), ShowInterstitial(unitId)
//   sdk->Subscribe(format, callbacks) -> AdSubscription   callbacks until the subscription is
//                                            destroyed (or reset); the SDK may outlive it and
//                                            it may outlive the SDK
//
// Threads: calls come from the main thread (readiness questions from any thread). Load
// notifications (loaded, load failed) arrive on the SDK's own thread; display, click, hide,
// reward and display-failure notifications arrive on the main thread, never inside the call
// that asked for the show. A show that cannot happen (nothing ready, another full-screen ad
// up) is answered by a display failure, not by silence.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/ads/ad_error_codes.h"
#include "engine/core/math.h"

namespace engine {

enum class AdFormat { Rewarded, Interstitial };
enum class BannerPosition { TopCenter, BottomCenter };

const char* AdFormatName(AdFormat format);  // "rewarded", "interstitial"

struct AdReward {
  std::string label = "reward";
  int amount = 1;
  std::string ToString() const;  // "Reward: 1 reward"
};

// One format's notifications; any may be empty. onReceivedReward: reward videos only.
struct AdCallbacks {
  std::function<void(const std::string& unitId)> onLoaded;
  std::function<void(const std::string& unitId, int errorCode)> onLoadFailed;
  std::function<void(const std::string& unitId, int errorCode)> onDisplayFailed;
  std::function<void(const std::string& unitId)> onDisplayed;
  std::function<void(const std::string& unitId)> onClicked;
  std::function<void(const std::string& unitId)> onHidden;
  std::function<void(const std::string& unitId, const AdReward& reward)> onReceivedReward;
};

// Keeps a subscription alive; destroying (or resetting) it unsubscribes. A notification
// already running on another thread finishes, later ones are not delivered.
class AdSubscription {
 public:
  AdSubscription() = default;
  explicit AdSubscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  ~AdSubscription() { reset(); }
  AdSubscription(AdSubscription&& other) noexcept : cancel_(std::move(other.cancel_)) { other.cancel_ = nullptr; }
  AdSubscription& operator=(AdSubscription&& other) noexcept;
  AdSubscription(const AdSubscription&) = delete;
  AdSubscription& operator=(const AdSubscription&) = delete;
  void reset();
  explicit operator bool() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

class MediationSdk {
 public:
  MediationSdk() = default;
  virtual ~MediationSdk() = default;
  MediationSdk(const MediationSdk&) = delete;
  MediationSdk& operator=(const MediationSdk&) = delete;

  static MediationSdk* Current();  // the last one registered that still lives

  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  virtual void SetExtraParameter(const std::string& key, const std::string& value) = 0;
  virtual void InitializeSdk() = 0;
  virtual bool IsInitialized() const = 0;
  virtual void ShowMediationDebugger() = 0;

  virtual void CreateBanner(const std::string& unitId, BannerPosition position) = 0;
  virtual void SetBannerBackgroundColor(const std::string& unitId, Color colour) = 0;
  virtual void ShowBanner(const std::string& unitId) = 0;
  virtual void HideBanner(const std::string& unitId) = 0;

  virtual void LoadRewardedAd(const std::string& unitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& unitId) const = 0;
  virtual void ShowRewardedAd(const std::string& unitId) = 0;
  virtual void LoadInterstitial(const std::string& unitId) = 0;
  virtual bool IsInterstitialReady(const std::string& unitId) const = 0;
  virtual void ShowInterstitial(const std::string& unitId) = 0;

  virtual AdSubscription Subscribe(AdFormat format, AdCallbacks callbacks) = 0;

 protected:
  // An implementation registers itself once built and unregisters first thing when destroyed.
  static void Register(MediationSdk* sdk);
  static void Unregister(MediationSdk* sdk);
};

}  // namespace engine
