// TovarGames::ad::AdUtils: the usual way game code asks for an ad.
//
//   AdUtils::ShowAD(listener, position, interstitial, failCallback, tipPos)   tipPos is not used
//     interstitial false: a reward video can show (canShowRewardAd(true)): "激励视频播放" and
//                         ShowRewardBasedVideoWithKey; otherwise failCallback (when given)
//     interstitial true:  an interstitial can show: "插屏播放" and ShowInterstitialWithKey;
//                         otherwise nothing
#pragma once

#include <functional>
#include <string>

#include "ads/ad_show_listener.h"

namespace TovarGames::ad {

class AdUtils {
 public:
  static void ShowAD(const AdShowListener& listener, const std::string& position, bool interstitial,
                     const std::function<void()>& failCallback, const std::string& tipPos);
};

}  // namespace TovarGames::ad
