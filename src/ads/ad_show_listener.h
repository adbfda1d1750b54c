// TovarGames::ad::AdShowListener: the callbacks of one show request. Each operation logs one
// line ("AdShowListener onAdShow {0} codeID:{1}") and calls its callback when set. For reward
// videos onClose means the reward was earned.
#pragma once

#include <functional>
#include <string>

#include "engine/log/log.h"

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

  void onAdClicked(const std::string& codeID) const { Notify("onAdClicked", codeID, onAdClickedListener); }
  void onAdShow(const std::string& codeID) const { Notify("onAdShow", codeID, onAdShowListener); }
  void onDissmiss(const std::string& codeID) const { Notify("onDissmiss", codeID, onDissmissListener); }
  void onError(const std::string& codeID, const std::string& message) const {
    engine::Log::Info("AdShowListener onError " + codeID + ", message:" + message);
    if (onErrorListener) onErrorListener(codeID, message);
  }
  void onComplete(const std::string& codeID) const { Notify("onComplete", codeID, onCompleteListener); }
  void onClose(const std::string& codeID) const { Notify("onClose", codeID, onCloseListener); }

 private:
  static void Notify(const char* name, const std::string& codeID, const TTListenerParams1& callback) {
    engine::Log::Info(std::string("AdShowListener ") + name + " codeID:" + codeID);
    if (callback) callback(codeID);
  }
};

}  // namespace TovarGames::ad
