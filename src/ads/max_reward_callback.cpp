/*
 * Passes the SDK's reward video notifications on to tracking and to the adapter's listeners, by
 * two routes. Load results, display failures and clicks are handled at once on the delivering
 * thread. Display, dismissal and reward are posted to the main thread, where each action looks up
 * the object and its adapter again before using them. Both routes share the busy state, which its
 * own lock protects.
 */
#include "ads/max_reward_callback.h"

#include "ads/max_ad_adapter.h"
#include "engine/core/guarded_call.h"
#include "engine/log/log.h"

namespace TovarGames::ad {
namespace {

constexpr MaxAdAdapter::Kind kKind = MaxAdAdapter::Kind::Reward;

}  // namespace

std::shared_ptr<MaxRewardCallback> MaxRewardCallback::Create(const std::shared_ptr<MaxAdAdapter>& adapter) {
  // The object has to be made here, in a shared_ptr: the posting handlers call shared_from_this,
  // which throws std::bad_weak_ptr on an object no shared_ptr owns.
  return MaxAdCallback::Create<MaxRewardCallback>(
      adapter, engine::AdFormat::Rewarded, [](const std::weak_ptr<MaxRewardCallback>& weak) {
        engine::AdCallbacks callbacks;
        callbacks.onLoaded = Forward(weak, &MaxRewardCallback::onRewardedVideoAdLoaded);
        callbacks.onLoadFailed = Forward(weak, &MaxRewardCallback::onRewardedVideoAdLoadFail);
        callbacks.onDisplayFailed = Forward(weak, &MaxRewardCallback::onRewardedVideoAdPlayFail);
        callbacks.onDisplayed = Forward(weak, &MaxRewardCallback::OnRewardedAdDisplayedEvent);
        callbacks.onClicked = Forward(weak, &MaxRewardCallback::onRewardedVideoAdPlayClicked);
        callbacks.onHidden = Forward(weak, &MaxRewardCallback::OnRewardedAdDismissedEvent);
        callbacks.onReceivedReward = Forward(weak, &MaxRewardCallback::OnRewardedAdReceivedRewardEvent);
        return callbacks;
      });
}

void MaxRewardCallback::onRewardedVideoAdLoaded(const std::string&) {
  engine::Log::Info("MaxRewardCallback onRewardedVideoAdLoaded");
}

void MaxRewardCallback::onRewardedVideoAdLoadFail(const std::string& unitId, int errorCode) {
  engine::Log::Info("MaxRewardCallback onRewardedVideoAdLoadFail " + std::to_string(errorCode));
  // Runs at once on the delivering thread and before the listener, so a retry started from onError
  // keeps its own busy state.
  Clear();
  if (std::shared_ptr<MaxAdAdapter> adapter = adapter_.lock())
    if (auto listener = adapter->LoadListener(kKind))
      engine::GuardedCall([&] { listener->onError(unitId, std::to_string(errorCode)); });
}

void MaxRewardCallback::onRewardedVideoAdPlayFail(const std::string& unitId, int errorCode) {
  engine::Log::Info("MaxRewardCallback onRewardedVideoAdPlayFail " + unitId + " " + std::to_string(errorCode));
  Clear();
  if (std::shared_ptr<MaxAdAdapter> adapter = adapter_.lock())
    if (auto listener = adapter->ShowListener(kKind))
      engine::GuardedCall([&] { listener->onError(unitId, std::to_string(errorCode)); });
}

void MaxRewardCallback::OnRewardedAdDisplayedEvent(const std::string& unitId) {
  engine::Log::Info("MaxRewardCallback OnRewardedAdDisplayedEvent");
  // unitId is captured by copy because the caller's reference may be gone when the posted action
  // runs.
  OnMainThread(shared_from_this(), [unitId](MaxRewardCallback& self) {
    std::shared_ptr<MaxAdAdapter> adapter = self.adapter_.lock();
    if (!adapter) return;
    // LastPosition is read when the action runs, not when the SDK sent the notification.
    TrackWithPosition("Max_RewardedVideo_Show", adapter->LastPosition(kKind));
    if (auto listener = adapter->ShowListener(kKind)) engine::GuardedCall([&] { listener->onAdShow(unitId); });
  });
}

void MaxRewardCallback::onRewardedVideoAdPlayClicked(const std::string&) {
  engine::Log::Info("MaxRewardCallback onRewardedVideoAdPlayClicked");
  if (std::shared_ptr<MaxAdAdapter> adapter = adapter_.lock())
    TrackWithPosition("Max_RewardedVideo_Click", adapter->LastPosition(kKind));
}

void MaxRewardCallback::OnRewardedAdDismissedEvent(const std::string& unitId) {
  engine::Log::Info("MaxRewardCallback OnRewardedAdDismissedEvent");
  OnMainThread(shared_from_this(), [unitId](MaxRewardCallback& self) {
    // The busy state stays set until the main thread gets here, so isBusy can still be true just
    // after the SDK reports the dismissal.
    self.Clear();
    std::shared_ptr<MaxAdAdapter> adapter = self.adapter_.lock();
    if (!adapter) return;
    // Sent before the listener is called, so a listener that starts another show cannot change the
    // position reported here.
    TrackWithPosition("Max_RewardedVideo_ismiss", adapter->LastPosition(kKind));
    if (auto listener = adapter->ShowListener(kKind)) engine::GuardedCall([&] { listener->onDissmiss(unitId); });
  });
}

void MaxRewardCallback::OnRewardedAdReceivedRewardEvent(const std::string& unitId, const engine::AdReward& reward) {
  engine::Log::Info("MaxRewardCallback OnRewardedAdReceivedRewardEvent isReward:" + reward.ToString());
  // The reward itself is only logged above; the listener learns the unit id and nothing about the
  // amount.
  OnMainThread(shared_from_this(), [unitId](MaxRewardCallback& self) {
    // Dismissal and reward both clear, so the order in which the two arrive does not matter.
    self.Clear();
    std::shared_ptr<MaxAdAdapter> adapter = self.adapter_.lock();
    if (!adapter) return;
    if (auto listener = adapter->ShowListener(kKind)) engine::GuardedCall([&] { listener->onClose(unitId); });
  });
}

}  // namespace TovarGames::ad
