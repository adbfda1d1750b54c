// TovarGames::ad::AdShowListener: what a caller hears back from one show request. Each
// operation logs one line and calls its callback when one is set.
//
//   TTListenerParams1(codeID), TTListenerParams2(codeID, message)     callback shapes
//   AdShowListener: onAdClickedListener, onAdShowListener, onDissmissListener, onErrorListener,
//     onCompleteListener, onCloseListener
//     onAdShow(codeID)    the ad is on screen          onClose(codeID)    reward videos: the reward
//     onDissmiss(codeID)  the ad was closed                                was earned (grant it here)
//     onError(codeID, message)   showing failed        onAdClicked(codeID), onComplete(codeID)
//     lines: "AdShowListener onAdShow <operation> codeID:<id>" (onError adds ", message:<text>")
// Listeners travel as std::shared_ptr (nullptr: no listener). A callback that throws is not
// caught here; the caller of the operation decides.
#pragma once

#include <functional>
#include <string>

namespace TovarGames::ad {

using TTListenerParams1 = std::function<void(const std::string& codeID)>;
using TTListenerParams2 = std::function<void(const std::string& codeID, const std::string& message)>;

class AdShowListener {
 public:
  TTListenerParams1 onAdClickedListener;
  TTListenerParams1 onAdShowListener;
  TTListenerParams1 onDissmissListener;
  TTListenerParams2 onErrorListener;
  TTListenerParams1 onCompleteListener;
  TTListenerParams1 onCloseListener;

  void onAdClicked(const std::string& codeID) const;
  void onAdShow(const std::string& codeID) const;
  void onDissmiss(const std::string& codeID) const;
  void onError(const std::string& codeID, const std::string& message) const;
  void onComplete(const std::string& codeID) const;
  void onClose(const std::string& codeID) const;
};

}  // namespace TovarGames::ad
