// TovarGames::ad::IAdAdapter: one ad network as the ad manager drives it (through the
// CompositeAdAdapter chain). Operations in slot order:
//   init(appID, appKey, config)
//   preloadRewardVideoAd(vertical, listener, isIgnoreReady)
//   preloadInterstitialAd(width, height, vertical, listener, isIgnoreReady)
//   hideBanner(), showBannerAd(width, height, showAtTop, listener)
//   showInterstitialAd(listener, position), showRewardVideo(listener, position)
//     position: the placement key of the point of the game that asked ("WatchAD", "GameOver", ...)
//   canShowRewardAd(), canShowInterstitialAd()
//   showNative(x, y, width, height, position), hideNative(), showSplash()
//   getConfig()      the record the adapter was initialised with; nullptr for the chain itself
// Listeners are shared (nullptr: none). Main thread only.
#pragma once

#include <memory>
#include <string>

#include "config/ad_config.h"
#include "ads/ad_load_listener.h"
#include "ads/ad_show_listener.h"

namespace TovarGames::ad {

class IAdAdapter {
 public:
  virtual ~IAdAdapter() = default;

  virtual void init(const std::string& appID, const std::string& appKey,
                    const TovarGames::Config::AdConfig& config) = 0;
  virtual void preloadRewardVideoAd(bool vertical, std::shared_ptr<AdLoadListener> listener, bool isIgnoreReady) = 0;
  virtual void preloadInterstitialAd(int width, int height, bool vertical, std::shared_ptr<AdLoadListener> listener,
                                     bool isIgnoreReady) = 0;
  virtual void hideBanner() = 0;
  virtual void showBannerAd(int width, int height, bool showAtTop, std::shared_ptr<AdShowListener> listener) = 0;
  virtual void showInterstitialAd(std::shared_ptr<AdShowListener> listener, const std::string& position) = 0;
  virtual void showRewardVideo(std::shared_ptr<AdShowListener> listener, const std::string& position) = 0;
  virtual bool canShowRewardAd() = 0;
  virtual bool canShowInterstitialAd() = 0;
  virtual void showNative(float x, float y, float width, float height, const std::string& position) = 0;
  virtual void hideNative() = 0;
  virtual void showSplash() = 0;
  virtual const TovarGames::Config::AdConfig* getConfig() const = 0;
};

}  // namespace TovarGames::ad
