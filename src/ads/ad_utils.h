// TovarGames::ad::AdUtils: the entry most game code uses to show an ad.
//
//   AdUtils::ShowAD(listener, position, interstitial, failCallback, tipPos)   tipPos is not used
//     reward video (interstitial false): when the ad manager can show one (canShowRewardAd(true)),
//       "激励视频播放" and ShowRewardBasedVideoWithKey(listener, position); otherwise
//       failCallback, when given (the only notice of a reward that did not play)
//     interstitial: when canShowInterstitialAd(), "插屏播放" and ShowInterstitialWithKey;
//       otherwise nothing
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/ad_show_listener.h"

namespace TovarGames::ad {

class AdUtils {
 public:
  static void ShowAD(std::shared_ptr<AdShowListener> listener, const std::string& position, bool interstitial,
                     const std::function<void()>& failCallback = nullptr, const std::string& tipPos = "pos2");
};

}  // namespace TovarGames::ad
