// TovarGames::ad::AdLoadListener: what a caller hears back from one load request.
//
//   onSuccessListener(codeID), onErrorListener(codeID, message)
//   onSuccess(codeID)          logs "AdLoadListener onSuccess codeID:<id>", calls onSuccessListener
//   onError(codeID, message)   logs "AdLoadListener onError codeID:<id>, message:<text>", calls
//                              onErrorListener
// Load notifications may come on the ad SDK's thread: callbacks must not touch scene objects.
#pragma once

#include <string>

#include "ads/ad_show_listener.h"

namespace TovarGames::ad {

class AdLoadListener {
 public:
  TTListenerParams1 onSuccessListener;
  TTListenerParams2 onErrorListener;

  void onSuccess(const std::string& codeID) const;
  void onError(const std::string& codeID, const std::string& message) const;
};

}  // namespace TovarGames::ad
