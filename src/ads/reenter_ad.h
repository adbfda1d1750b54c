// TovarGames::ad::ReenterAd: the re-entry splash object (first version: it exists and
// survives scene loads; the foreground listener comes with the ad subsystem).
//
//   ReenterAd::Instance()->Init()    makes sure the object exists
#pragma once

#include "core/singleton_component.h"

namespace TovarGames::ad {

class ReenterAd : public TovarGames::Singleton::SingletonComponent<ReenterAd> {
 public:
  void Init() {}
};

}  // namespace TovarGames::ad
