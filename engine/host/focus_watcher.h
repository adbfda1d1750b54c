// engine/host/focus_watcher: tells the host when the application returns to the foreground.
//
// A component on the host's own object (surviving scene loads): OnApplicationFocus(false) or
// OnApplicationPause(true) mark the app as gone to the background; the next
// OnApplicationFocus(true) calls onForeground, on the main thread.
#pragma once

#include <functional>

#include "engine/core/object.h"

namespace engine {

class HostFocusWatcher : public Component {
 public:
  std::function<void()> onForeground;

  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;
  bool inBackground() const { return inBackground_; }

 private:
  bool inBackground_ = false;
};

}  // namespace engine
