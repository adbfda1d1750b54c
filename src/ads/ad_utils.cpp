/*
 * Routes a show request to the ad manager's reward or interstitial path, after asking whether that
 * kind can show now.
 */
#include "ads/ad_utils.h"

#include "ads/ad_manager.h"
#include "engine/log/log.h"

namespace TovarGames::ad {

void AdUtils::ShowAD(std::shared_ptr<AdShowListener> listener, const std::string& position, bool interstitial,
                     std::function<void()> failCallback, const std::string& /*tipPos*/) {
  AdManager* ads = AdManager::Instance();
  if (!interstitial) {
    // A null manager takes the same path as an ad that is not ready.
    if (ads && ads->canShowRewardAd(true)) {
      engine::Log::Info("激励视频播放");
      ads->ShowRewardBasedVideoWithKey(std::move(listener), position);
    } else if (failCallback) {
      // An empty std::function would throw when called, hence the test above.
      failCallback();
    }
    return;
  }
  if (ads && ads->canShowInterstitialAd()) {
    engine::Log::Info("插屏播放");
    ads->ShowInterstitialWithKey(std::move(listener), position);
  }
}

}  // namespace TovarGames::ad
