/*
 * Turns each notification about a shown ad into one log line followed by the matching callback, if
 * set. Those that carry only a code ID go through one shared helper.
 */
#include "ads/ad_show_listener.h"

#include "engine/log/log.h"

namespace TovarGames::ad {
namespace {

// Logging comes first, so the line stands even when the callback is empty or throws.
void Call(const char* operation, const TTListenerParams1& callback, const std::string& codeID) {
  engine::Log::Info(std::string("AdShowListener onAdShow ") + operation + " codeID:" + codeID);
  if (callback) callback(codeID);
}

}  // namespace

void AdShowListener::onAdClicked(const std::string& codeID) const { Call("onAdClicked", onAdClickedListener, codeID); }
void AdShowListener::onAdShow(const std::string& codeID) const { Call("onAdShow", onAdShowListener, codeID); }
void AdShowListener::onDissmiss(const std::string& codeID) const { Call("onDissmiss", onDissmissListener, codeID); }
void AdShowListener::onComplete(const std::string& codeID) const { Call("onComplete", onCompleteListener, codeID); }
void AdShowListener::onClose(const std::string& codeID) const { Call("onClose", onCloseListener, codeID); }

// Does both steps itself, as its callback takes a message as well and does not fit the helper's
// parameter type.
void AdShowListener::onError(const std::string& codeID, const std::string& message) const {
  engine::Log::Info("AdShowListener onAdShow onError codeID:" + codeID + ", message:" + message);
  if (onErrorListener) onErrorListener(codeID, message);
}

}  // namespace TovarGames::ad
