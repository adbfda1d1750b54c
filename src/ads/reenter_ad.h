// TovarGames::ad::ReenterAd: the re-entry splash object (a scene-object singleton).
//
//   ReenterAd::Instance()->Init()    only makes sure the object exists
//   StateListener                    the SplashApplicationStateListener handed to the host
// When it starts (a frame after it was made): survives scene loads, posts an empty action (the
// main-thread dispatcher exists), makes a listener if it has none, loads the application
// configuration and registers the listener with the host ("setStateListener" of
// "cn.tovar.game.android.MyApplication"); a host failure is logged ("ReenterAd Error ...").
#pragma once

#include <memory>

#include "ads/splash_application_state_listener.h"
#include "core/singleton_component.h"

namespace TovarGames::ad {

class ReenterAd : public TovarGames::Singleton::SingletonComponent<ReenterAd> {
 public:
  static constexpr const char* kApplicationClass = "cn.tovar.game.android.MyApplication";

  std::shared_ptr<SplashApplicationStateListener> StateListener;

  void Init() {}
  void Start() override;
};

}  // namespace TovarGames::ad
