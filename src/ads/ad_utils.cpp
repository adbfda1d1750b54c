#include "ads/ad_utils.h"

#include "ads/ad_manager.h"

namespace TovarGames::ad {

void AdUtils::ShowAD(const AdShowListener& listener, const std::string& position, bool interstitial,
                     const std::function<void()>& failCallback, const std::string& /*tipPos*/) {
  AdManager* ads = AdManager::Instance();
  if (!ads) return;
  if (!interstitial) {
    if (ads->canShowRewardAd(true)) {
      engine::Log::Info("激励视频播放");
      ads->ShowRewardBasedVideoWithKey(listener, position);
    } else if (failCallback) {
      failCallback();
    }
    return;
  }
  if (ads->canShowInterstitialAd()) {
    engine::Log::Info("插屏播放");
    ads->ShowInterstitialWithKey(listener, position);
  }
}

}  // namespace TovarGames::ad
