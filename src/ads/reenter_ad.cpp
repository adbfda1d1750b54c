/*
 * Prepares the re-entry splash when the scene object starts, registering the host listener last,
 * once the listener and the configuration exist.
 */
#include "ads/reenter_ad.h"

#include "config/app_config.h"
#include "engine/threads/main_thread_dispatcher.h"
#include "platform/host_call.h"

namespace TovarGames::ad {

void ReenterAd::Start() {
  SetDontDestroyOnLoad();
  engine::MainThreadDispatcher::Post([] {});
  // A listener assigned before Start is kept and becomes the registered one.
  if (!StateListener) StateListener = std::make_shared<SplashApplicationStateListener>();
  TovarGames::Config::AppConfig::Instance();
  std::shared_ptr<engine::HostProxy> listener = StateListener;
  TovarGames::Utils::QueryHost("ReenterAd", [&] {
    return engine::HostBridge::Require().CallStatic(kApplicationClass, "setStateListener", {listener});
  });
}

}  // namespace TovarGames::ad
