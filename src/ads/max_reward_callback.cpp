#include "ads/max_reward_callback.h"

#include "ads/max_ad_adapter.h"
#include "engine/core/guarded_call.h"
#include "engine/log/log.h"

namespace TovarGames::ad {
namespace {

constexpr MaxAdAdapter::Kind kKind = MaxAdAdapter::Kind::Reward;

}  // namespace

std::shared_ptr<MaxRewardCallback> MaxRewardCallback::Create(const std::shared_ptr<MaxAdAdapter>& adapter) {
  auto self = std::make_shared<MaxRewardCallback>();
  self->adapter_ = adapter;
  engine::MediationSdk* sdk = engine::MediationSdk::Current();
  if (!sdk) return self;
  std::weak_ptr<MaxRewardCallback> weak = self;
  auto call = [weak](auto method) {
    return [weak, method](const std::string& unitId, auto... more) {
      if (std::shared_ptr<MaxRewardCallback> s = weak.lock()) ((*s).*method)(unitId, more...);
    };
  };
  engine::AdCallbacks callbacks;
  callbacks.onLoaded = call(&MaxRewardCallback::onRewardedVideoAdLoaded);
  callbacks.onLoadFailed = call(&MaxRewardCallback::onRewardedVideoAdLoadFail);
  callbacks.onDisplayFailed = call(&MaxRewardCallback::onRewardedVideoAdPlayFail);
  callbacks.onDisplayed = call(&MaxRewardCallback::OnRewardedAdDisplayedEvent);
  callbacks.onClicked = call(&MaxRewardCallback::onRewardedVideoAdPlayClicked);
  callbacks.onHidden = call(&MaxRewardCallback::OnRewardedAdDismissedEvent);
  callbacks.onReceivedReward = call(&MaxRewardCallback::OnRewardedAdReceivedRewardEvent);
  self->subscription_ = sdk->Subscribe(engine::AdFormat::Rewarded, std::move(callbacks));
  return self;
}

void MaxRewardCallback::onRewardedVideoAdLoaded(const std::string&) {
  engine::Log::Info("MaxRewardCallback onRewardedVideoAdLoaded");
}

void MaxRewardCallback::onRewardedVideoAdLoadFail(const std::string& unitId, int errorCode) {
  engine::Log::Info("MaxRewardCallback onRewardedVideoAdLoadFail " + std::to_string(errorCode));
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
  OnMainThread(shared_from_this(), [unitId](MaxRewardCallback& self) {
    std::shared_ptr<MaxAdAdapter> adapter = self.adapter_.lock();
    if (!adapter) return;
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
    self.Clear();
    std::shared_ptr<MaxAdAdapter> adapter = self.adapter_.lock();
    if (!adapter) return;
    TrackWithPosition("Max_RewardedVideo_ismiss", adapter->LastPosition(kKind));
    if (auto listener = adapter->ShowListener(kKind)) engine::GuardedCall([&] { listener->onDissmiss(unitId); });
  });
}

void MaxRewardCallback::OnRewardedAdReceivedRewardEvent(const std::string& unitId, const engine::AdReward& reward) {
  engine::Log::Info("MaxRewardCallback OnRewardedAdReceivedRewardEvent isReward:" + reward.ToString());
  OnMainThread(shared_from_this(), [unitId](MaxRewardCallback& self) {
    self.Clear();
    std::shared_ptr<MaxAdAdapter> adapter = self.adapter_.lock();
    if (!adapter) return;
    if (auto listener = adapter->ShowListener(kKind)) engine::GuardedCall([&] { listener->onClose(unitId); });
  });
}

}  // namespace TovarGames::ad
