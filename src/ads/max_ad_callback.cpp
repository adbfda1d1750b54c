/*
 * Keeps the busy flag and its start time as one pair under a single lock, so a timeout check on
 * one thread cannot read half of a change made on another.
 */
#include "ads/max_ad_callback.h"

#include "platform/game_utils.h"
#include "tracking/data_tracking_manager.h"

namespace TovarGames::ad {

using TovarGames::Utils::GameUtils;

void MaxAdCallback::SetBusy(bool busy) {
  std::lock_guard lock(mutex_);
  if (busy) {
    // Repeating SetBusy(true) keeps the first start time, so the timeout cannot be pushed back.
    if (!busy_) startBusyTime_ = GameUtils::CurrentTimeMillis();
  } else {
    startBusyTime_ = 0;
  }
  busy_ = busy;
}

bool MaxAdCallback::isBusy() const {
  std::lock_guard lock(mutex_);
  return busy_;
}

std::int64_t MaxAdCallback::startBusyTime() const {
  std::lock_guard lock(mutex_);
  return startBusyTime_;
}

bool MaxAdCallback::isBusyTimeOut(int timeoutInSeconds) const {
  std::lock_guard lock(mutex_);
  // With a timeout of 30, 29999 ms is still in time and 30000 ms is out.
  return busy_ && startBusyTime_ != 0 &&
         GameUtils::CurrentTimeMillis() - startBusyTime_ >= static_cast<std::int64_t>(timeoutInSeconds) * 1000;
}

void MaxAdCallback::Clear() {
  std::lock_guard lock(mutex_);
  busy_ = false;
  startBusyTime_ = 0;
}

void MaxAdCallback::TrackWithPosition(const std::string& eventName, const std::string& position) {
  if (auto* hub = TovarGames::Tracking::DataTrackingManager::Instance())
    hub->trackEvent(eventName, TovarGames::Tracking::TrackParameters{{"position", position}});
}

}  // namespace TovarGames::ad
