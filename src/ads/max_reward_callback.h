// TovarGames::ad::MaxRewardCallback: the reward video notifications of the SDK for one
// MaxAdAdapter, and the reward busy state. Each notification logs its line first:
//   loaded                "MaxRewardCallback onRewardedVideoAdLoaded"
//   load failed           "MaxRewardCallback onRewardedVideoAdLoadFail <code>": busy cleared, load
//                         listener onError(unit, code)
//   failed to display     "MaxRewardCallback onRewardedVideoAdPlayFail <unit> <code>": busy cleared,
//                         show listener onError(unit, code)
//   displayed             "MaxRewardCallback OnRewardedAdDisplayedEvent"; on the main thread:
//                         event "Max_RewardedVideo_Show" {"position"}, show listener onAdShow(unit)
//   clicked               "MaxRewardCallback onRewardedVideoAdPlayClicked": event
//                         "Max_RewardedVideo_Click" {"position"}
//   hidden                "MaxRewardCallback OnRewardedAdDismissedEvent"; on the main thread: busy
//                         cleared, event "Max_RewardedVideo_ismiss" {"position"}, show listener
//                         onDissmiss(unit)
//   reward                "MaxRewardCallback OnRewardedAdReceivedRewardEvent isReward:<reward>"; on
//                         the main thread: busy cleared, show listener onClose(unit)
// "On the main thread": posted to the main-thread dispatcher, run in posting order; the rest
// runs where the SDK delivers it. After the adapter is gone, notifications do nothing.
#pragma once

#include <memory>

#include "ads/max_ad_callback.h"

namespace TovarGames::ad {

class MaxAdAdapter;

class MaxRewardCallback : public MaxAdCallback, public std::enable_shared_from_this<MaxRewardCallback> {
 public:
  static std::shared_ptr<MaxRewardCallback> Create(const std::shared_ptr<MaxAdAdapter>& adapter);

  void onRewardedVideoAdLoaded(const std::string& unitId);
  void onRewardedVideoAdLoadFail(const std::string& unitId, int errorCode);
  void onRewardedVideoAdPlayFail(const std::string& unitId, int errorCode);
  void OnRewardedAdDisplayedEvent(const std::string& unitId);
  void onRewardedVideoAdPlayClicked(const std::string& unitId);
  void OnRewardedAdDismissedEvent(const std::string& unitId);
  void OnRewardedAdReceivedRewardEvent(const std::string& unitId, const engine::AdReward& reward);
};

}  // namespace TovarGames::ad
