// TovarGames::ad::AdUtils::ShowAD(listener, position, interstitial, failCallback, tipPos): check
// readiness, then show or fall back. A reward video (interstitial false) that cannot show calls
// failCallback; an interstitial that cannot show does nothing. tipPos is not used.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/ad_show_listener.h"

namespace TovarGames::ad {

class AdUtils {
 public:
  static void ShowAD(std::shared_ptr<AdShowListener> listener, const std::string& position, bool interstitial,
                     std::function<void()> failCallback, const std::string& tipPos);
};

}  // namespace TovarGames::ad
