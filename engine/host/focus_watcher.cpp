/*
 * Turns focus and pause events into one onForeground call per return: repeated focus gains are
 * ignored, and the end of a pause alone triggers nothing.
 */
#include "engine/host/focus_watcher.h"

#include "engine/core/guarded_call.h"

namespace engine {

void HostFocusWatcher::OnApplicationFocus(bool focused) {
  if (!focused) {
    inBackground_ = true;
    return;
  }
  if (!inBackground_) return;
  inBackground_ = false;
  if (onForeground) GuardedCall(onForeground);
}

void HostFocusWatcher::OnApplicationPause(bool paused) {
  if (paused) inBackground_ = true;
}

}  // namespace engine
