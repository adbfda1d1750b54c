// TovarGames::ad::DebugAdAdapter: a pretend network ("debug") for testing: always ready, and a
// show ends at once with the listener's onClose (the caller grants the reward).
//
//   init: "init debug ad!"; canShowRewardAd / canShowInterstitialAd: "canShowRewardAd debug!" /
//   "canShowInterstitialAd debug!", true; showRewardVideo: "show debug reward ad!", event
//   "DebugReward", onClose(rewardID); showInterstitialAd: "show debug interstitial ad!", event
//   "DebugInterstitial", onClose(interstitialID); the others only log ("preload debug reward
//   ad!", "preload debug interstitial ad!", "hide debug banner!", "show debug banner!",
//   "show debug native", "hide debug native", "show debug splash").
// The two events are the own tracker's (TovarDataTracker), sent when its configuration switch
// allows; the hub and its outside SDKs do not see them.
#pragma once

#include "ads/i_ad_adapter.h"

namespace TovarGames::ad {

class DebugAdAdapter : public IAdAdapter {
 public:
  void init(const std::string& appID, const std::string& appKey, const TovarGames::Config::AdConfig& config) override;
  void preloadRewardVideoAd(bool vertical, std::shared_ptr<AdLoadListener> listener, bool isIgnoreReady) override;
  void preloadInterstitialAd(int width, int height, bool vertical, std::shared_ptr<AdLoadListener> listener,
                             bool isIgnoreReady) override;
  void hideBanner() override;
  void showBannerAd(int width, int height, bool showAtTop, std::shared_ptr<AdShowListener> listener) override;
  void showInterstitialAd(std::shared_ptr<AdShowListener> listener, const std::string& position) override;
  void showRewardVideo(std::shared_ptr<AdShowListener> listener, const std::string& position) override;
  bool canShowRewardAd() override;
  bool canShowInterstitialAd() override;
  void showNative(float x, float y, float width, float height, const std::string& position) override;
  void hideNative() override;
  void showSplash() override;
  const TovarGames::Config::AdConfig* getConfig() const override { return &_adConfig; }

  TovarGames::Config::AdConfig _adConfig;
};

}  // namespace TovarGames::ad
