/*
 * Logs each load result before handing it to the caller's callback, so the line is written even
 * when the callback is unset or throws.
 */
#include "ads/ad_load_listener.h"

#include "engine/log/log.h"

namespace TovarGames::ad {

void AdLoadListener::onSuccess(const std::string& codeID) const {
  engine::Log::Info("AdLoadListener onSuccess codeID:" + codeID);
  if (onSuccessListener) onSuccessListener(codeID);
}

void AdLoadListener::onError(const std::string& codeID, const std::string& message) const {
  engine::Log::Info("AdLoadListener onError codeID:" + codeID + ", message:" + message);
  if (onErrorListener) onErrorListener(codeID, message);
}

}  // namespace TovarGames::ad
