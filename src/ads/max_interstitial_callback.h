// TovarGames::ad::MaxInterstitialCallback: the interstitial notifications of the SDK for one
// MaxAdAdapter. Each logs its line first and runs where the SDK delivers it:
//   loaded                "MaxInterstitialCallback OnInterstitialLoadedEvent unitID:<unit>"
//   load failed           "MaxInterstitialCallback OnInterstitialFailedEvent <unit> <code>": busy
//                         cleared, load listener onError(unit, code)
//   failed to display     "MaxInterstitialCallback InterstitialFailedToDisplayEvent <unit> <code>":
//                         busy cleared, show listener onError(unit, code)
//   displayed             "MaxInterstitialCallback OnInterstitialDisplayedEvent": event
//                         "Max_Interstitial_Show" {"position"}, show listener onAdShow(unit)
//   clicked               "MaxInterstitialCallback onInterstitialAdClick": event
//                         "Max_Interstitial_Click" {"position"}
//   hidden                "MaxInterstitialCallback OnInterstitialDismissedEvent <unit>": busy
//                         cleared, show listener onDissmiss(unit)
// (The desktop SDK delivers the display, click and hide notifications on the main thread.)
// After the adapter is gone, notifications do nothing.
#pragma once

#include <memory>

#include "ads/max_ad_callback.h"

namespace TovarGames::ad {

class MaxAdAdapter;

class MaxInterstitialCallback : public MaxAdCallback, public std::enable_shared_from_this<MaxInterstitialCallback> {
 public:
  static std::shared_ptr<MaxInterstitialCallback> Create(const std::shared_ptr<MaxAdAdapter>& adapter);

  void OnInterstitialLoadedEvent(const std::string& unitId);
  void OnInterstitialFailedEvent(const std::string& unitId, int errorCode);
  void InterstitialFailedToDisplayEvent(const std::string& unitId, int errorCode);
  void OnInterstitialDisplayedEvent(const std::string& unitId);
  void onInterstitialAdClick(const std::string& unitId);
  void OnInterstitialDismissedEvent(const std::string& unitId);
};

}  // namespace TovarGames::ad
