// TovarGames::ad::MaxAdCallback: what MaxRewardCallback and MaxInterstitialCallback share: the
// subscription to one ad kind's SDK notifications and that kind's busy state (a load in
// flight). The state is read and changed from the main thread and the SDK's thread, under a
// lock.
//
//   SetBusy(true)       busy; startBusyTime = now (ms since the epoch) unless it was busy already
//   SetBusy(false)      not busy; startBusyTime = 0
//   isBusy(), startBusyTime()
//   isBusyTimeOut(s)    busy, startBusyTime set and now - startBusyTime >= s * 1000
//   Clear()             not busy, startBusyTime 0
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "engine/ads/mediation_sdk.h"
#include "engine/threads/main_thread_dispatcher.h"

namespace TovarGames::ad {

class MaxAdAdapter;

class MaxAdCallback {
 public:
  virtual ~MaxAdCallback() = default;

  void SetBusy(bool busy);
  bool isBusy() const;
  std::int64_t startBusyTime() const;
  bool isBusyTimeOut(int timeoutInSeconds) const;
  void Clear();

 protected:
  // A Self that holds adapter weakly, subscribed to the SDK's notifications of format with the
  // callbacks wire(weak self) makes (none subscribed without an SDK).
  template <class Self, class Wire>
  static std::shared_ptr<Self> Create(const std::shared_ptr<MaxAdAdapter>& adapter, engine::AdFormat format, Wire wire);
  // A notification handler that calls method on the companion while it lives.
  template <class Self, class Method>
  static auto Forward(const std::weak_ptr<Self>& weak, Method method);
  // Sends eventName with {"position": position} to the tracking hub.
  static void TrackWithPosition(const std::string& eventName, const std::string& position);
  // Runs fn on the main thread (posted), while owner lives.
  template <class Self, class F>
  static void OnMainThread(const std::shared_ptr<Self>& owner, F fn);

  engine::AdSubscription subscription_;
  std::weak_ptr<MaxAdAdapter> adapter_;

 private:
  mutable std::mutex mutex_;
  bool busy_ = false;
  std::int64_t startBusyTime_ = 0;
};

template <class Self, class Wire>
std::shared_ptr<Self> MaxAdCallback::Create(const std::shared_ptr<MaxAdAdapter>& adapter, engine::AdFormat format,
                                            Wire wire) {
  auto self = std::make_shared<Self>();
  self->adapter_ = adapter;
  if (engine::MediationSdk* sdk = engine::MediationSdk::Current())
    self->subscription_ = sdk->Subscribe(format, wire(std::weak_ptr<Self>(self)));
  return self;
}

template <class Self, class Method>
auto MaxAdCallback::Forward(const std::weak_ptr<Self>& weak, Method method) {
  return [weak, method](const std::string& unitId, auto... more) {
    if (std::shared_ptr<Self> self = weak.lock()) ((*self).*method)(unitId, more...);
  };
}

template <class Self, class F>
void MaxAdCallback::OnMainThread(const std::shared_ptr<Self>& owner, F fn) {
  std::weak_ptr<Self> weak = owner;
  engine::MainThreadDispatcher::Post([weak, fn = std::move(fn)] {
    if (std::shared_ptr<Self> self = weak.lock()) fn(*self);
  });
}

}  // namespace TovarGames::ad
