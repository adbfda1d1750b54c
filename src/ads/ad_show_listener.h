// TovarGames::ad::AdShowListener: the callbacks of one ad show request (each optional).
//
//   onAdClicked(id), onAdShow(id), onDissmiss(id), onComplete(id), onClose(id), onError(id, message)
//   each logs "AdShowListener <operation> codeID:<id>" (onError adds ", message:<message>") and
//   calls its callback. For reward videos onClose means the reward was earned.
#pragma once

#include <functional>
#include <string>

#include "engine/log/log.h"

namespace TovarGames::ad {

struct AdShowListener {
  using TTListenerParams1 = std::function<void(const std::string&)>;
  using TTListenerParams2 = std::function<void(const std::string&, const std::string&)>;

  TTListenerParams1 onAdClickedListener;
  TTListenerParams1 onAdShowListener;
  TTListenerParams1 onDissmissListener;
  TTListenerParams2 onErrorListener;
  TTListenerParams1 onCompleteListener;
  TTListenerParams1 onCloseListener;

  void onAdClicked(const std::string& codeID) const { Notify("onAdClicked", codeID, onAdClickedListener); }
  void onAdShow(const std::string& codeID) const { Notify("onAdShow", codeID, onAdShowListener); }
  void onDissmiss(const std::string& codeID) const { Notify("onDissmiss", codeID, onDissmissListener); }
  void onComplete(const std::string& codeID) const { Notify("onComplete", codeID, onCompleteListener); }
  void onClose(const std::string& codeID) const { Notify("onClose", codeID, onCloseListener); }
  void onError(const std::string& codeID, const std::string& message) const {
    engine::Log::Info("AdShowListener onError codeID:" + codeID + ", message:" + message);
    if (onErrorListener) onErrorListener(codeID, message);
  }

 private:
  static void Notify(const char* operation, const std::string& codeID, const TTListenerParams1& fn) {
    engine::Log::Info(std::string("AdShowListener ") + operation + " codeID:" + codeID);
    if (fn) fn(codeID);
  }
};

}  // namespace TovarGames::ad
