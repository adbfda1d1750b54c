// TovarGames::ad::SplashApplicationStateListener: the re-entry splash listener, a proxy of the
// host interface "cn.tovar.game.android.ApplicationStateListener". The host calls onForeground
// when the app returns to the foreground (on its own thread, on a phone); the work then runs on
// the main thread:
//   with "Reenter_Ad_Time" stored, only when at least kReenterMinutes (the base configuration's
//   default ReenterAdTime, 3; the loaded configuration is not consulted) have passed since it;
//   a stored time that does not parse is logged ("onForeground Error ...") and nothing happens;
//   then: "Reenter_Ad_Time" = now (local time with its offset, ISO 8601),
//   "SplashApplicationStateListener onForeground", and the ad manager's showSplash().
#pragma once

#include <string>
#include <vector>

#include "engine/host/host_bridge.h"

namespace TovarGames::ad {

class SplashApplicationStateListener : public engine::HostProxy {
 public:
  static constexpr const char* kInterface = "cn.tovar.game.android.ApplicationStateListener";
  static constexpr const char* kReenterTimeKey = "Reenter_Ad_Time";

  SplashApplicationStateListener() : engine::HostProxy(kInterface) {}

  std::string Invoke(const std::string& method, const std::vector<std::string>& args) override;
  void onForeground();
  // The main-thread part of onForeground.
  static void OnForegroundMainThread();
};

}  // namespace TovarGames::ad
