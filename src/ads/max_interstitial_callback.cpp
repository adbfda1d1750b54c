/*
 * Turns the SDK's interstitial notifications into tracking events and calls on the adapter's load
 * or show listener. Create subscribes handlers that reach this object through a weak pointer, and
 * the object reaches its adapter the same way, so neither is kept alive by a notification still to
 * come. The handlers do their work directly on the delivering thread. Those that end an attempt
 * free the busy state before they call a listener.
 */
#include "ads/max_interstitial_callback.h"

#include "ads/max_ad_adapter.h"
#include "engine/core/guarded_call.h"
#include "engine/log/log.h"

namespace TovarGames::ad {
namespace {

// Picks the listeners and the last position in the adapter. It has to match the AdFormat given to
// the subscription, or interstitial notifications would reach another kind's listeners.
constexpr MaxAdAdapter::Kind kKind = MaxAdAdapter::Kind::Interstitial;

}  // namespace

std::shared_ptr<MaxInterstitialCallback> MaxInterstitialCallback::Create(const std::shared_ptr<MaxAdAdapter>& adapter) {
  return MaxAdCallback::Create<MaxInterstitialCallback>(
      adapter, engine::AdFormat::Interstitial, [](const std::weak_ptr<MaxInterstitialCallback>& weak) {
        engine::AdCallbacks callbacks;
        callbacks.onLoaded = Forward(weak, &MaxInterstitialCallback::OnInterstitialLoadedEvent);
        callbacks.onLoadFailed = Forward(weak, &MaxInterstitialCallback::OnInterstitialFailedEvent);
        callbacks.onDisplayFailed = Forward(weak, &MaxInterstitialCallback::InterstitialFailedToDisplayEvent);
        callbacks.onDisplayed = Forward(weak, &MaxInterstitialCallback::OnInterstitialDisplayedEvent);
        callbacks.onClicked = Forward(weak, &MaxInterstitialCallback::onInterstitialAdClick);
        callbacks.onHidden = Forward(weak, &MaxInterstitialCallback::OnInterstitialDismissedEvent);
        return callbacks;
      });
}

void MaxInterstitialCallback::OnInterstitialLoadedEvent(const std::string& unitId) {
  engine::Log::Info("MaxInterstitialCallback OnInterstitialLoadedEvent unitID:" + unitId);
}

void MaxInterstitialCallback::OnInterstitialFailedEvent(const std::string& unitId, int errorCode) {
  engine::Log::Info("MaxInterstitialCallback OnInterstitialFailedEvent " + unitId + " " + std::to_string(errorCode));
  // Cleared before the listener runs: if onError starts a new load and sets busy again, that new
  // state is not wiped afterwards.
  Clear();
  if (std::shared_ptr<MaxAdAdapter> adapter = adapter_.lock())
    if (auto listener = adapter->LoadListener(kKind))
      engine::GuardedCall([&] { listener->onError(unitId, std::to_string(errorCode)); });
}

void MaxInterstitialCallback::InterstitialFailedToDisplayEvent(const std::string& unitId, int errorCode) {
  engine::Log::Info("MaxInterstitialCallback InterstitialFailedToDisplayEvent " + unitId + " " +
                    std::to_string(errorCode));
  Clear();
  // A display failure belongs to the show listener, a load failure to the load listener. The code
  // is passed on as decimal text, so 204 arrives as "204".
  if (std::shared_ptr<MaxAdAdapter> adapter = adapter_.lock())
    if (auto listener = adapter->ShowListener(kKind))
      engine::GuardedCall([&] { listener->onError(unitId, std::to_string(errorCode)); });
}

void MaxInterstitialCallback::OnInterstitialDisplayedEvent(const std::string& unitId) {
  engine::Log::Info("MaxInterstitialCallback OnInterstitialDisplayedEvent");
  std::shared_ptr<MaxAdAdapter> adapter = adapter_.lock();
  // The position comes from the adapter, so without one there is no event to send either.
  if (!adapter) return;
  TrackWithPosition("Max_Interstitial_Show", adapter->LastPosition(kKind));
  if (auto listener = adapter->ShowListener(kKind)) engine::GuardedCall([&] { listener->onAdShow(unitId); });
}

void MaxInterstitialCallback::onInterstitialAdClick(const std::string&) {
  engine::Log::Info("MaxInterstitialCallback onInterstitialAdClick");
  if (std::shared_ptr<MaxAdAdapter> adapter = adapter_.lock())
    TrackWithPosition("Max_Interstitial_Click", adapter->LastPosition(kKind));
}

void MaxInterstitialCallback::OnInterstitialDismissedEvent(const std::string& unitId) {
  engine::Log::Info("MaxInterstitialCallback OnInterstitialDismissedEvent " + unitId);
  // Done before the adapter check, so the busy state is freed even when the adapter is gone.
  Clear();
  std::shared_ptr<MaxAdAdapter> adapter = adapter_.lock();
  if (!adapter) return;
  if (auto listener = adapter->ShowListener(kKind)) engine::GuardedCall([&] { listener->onDissmiss(unitId); });
}

}  // namespace TovarGames::ad
