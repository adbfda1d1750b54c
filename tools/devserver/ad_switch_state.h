// The desktop ad network's runtime switch, as the development server keeps it for
// GET/POST /admin/ads (format: engine/ads/ad_switch.h). Thread-safe.
//
//   AdSwitchState ads;  ads.Get(), ads.Set(sw)
#pragma once

#include <mutex>

#include "engine/ads/ad_switch.h"

namespace devserver {

class AdSwitchState {
 public:
  engine::AdSwitch Get() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  void Set(const engine::AdSwitch& value) {
    std::lock_guard lock(mutex_);
    value_ = value;
  }

 private:
  mutable std::mutex mutex_;
  engine::AdSwitch value_;
};

}  // namespace devserver
