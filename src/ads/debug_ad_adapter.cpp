/*
 * Stands in for an ad network by logging each request and finishing shows on the spot. init stores
 * the configuration, whose unit ids the two show methods later hand to the listener, so it has to
 * come first. No SDK and no other thread is involved.
 */
#include "ads/debug_ad_adapter.h"

#include "engine/log/log.h"
#include "tracking/tovar_data_tracker.h"

namespace TovarGames::ad {
namespace {

// An own-tracker event: the hub's outside SDKs do not get it.
void Track(const char* eventName) {
  // Without a tracker instance the event is dropped.
  if (auto* own = TovarGames::Tracking::TovarDataTracker::instance) own->trackEvent(eventName, "", std::nullopt, std::nullopt);
}

}  // namespace

void DebugAdAdapter::init(const std::string&, const std::string&, const TovarGames::Config::AdConfig& config) {
  engine::Log::Info("init debug ad!");
  // getConfig hands out the address of this copy, and the chain reads its serving flags there.
  _adConfig = config;
}

// The load listener is ignored, so a caller waiting for a load result hears nothing.
void DebugAdAdapter::preloadRewardVideoAd(bool, std::shared_ptr<AdLoadListener>, bool) {
  engine::Log::Info("preload debug reward ad!");
}

void DebugAdAdapter::preloadInterstitialAd(int, int, bool, std::shared_ptr<AdLoadListener>, bool) {
  engine::Log::Info("preload debug interstitial ad!");
}

void DebugAdAdapter::hideBanner() { engine::Log::Info("hide debug banner!"); }

void DebugAdAdapter::showBannerAd(int, int, bool, std::shared_ptr<AdShowListener>) {
  engine::Log::Info("show debug banner!");
}

void DebugAdAdapter::showInterstitialAd(std::shared_ptr<AdShowListener> listener, const std::string&) {
  engine::Log::Info("show debug interstitial ad!");
  Track("DebugInterstitial");
  // onClose runs before this method returns, so the caller must have its state ready before it
  // asks for the show.
  if (listener) listener->onClose(_adConfig.interstitialID);
}

void DebugAdAdapter::showRewardVideo(std::shared_ptr<AdShowListener> listener, const std::string&) {
  engine::Log::Info("show debug reward ad!");
  Track("DebugReward");
  if (listener) listener->onClose(_adConfig.rewardID);
}

bool DebugAdAdapter::canShowRewardAd() {
  engine::Log::Info("canShowRewardAd debug!");
  // In a chain this ends the search, so reward adapters configured after this one are not reached.
  return true;
}

bool DebugAdAdapter::canShowInterstitialAd() {
  engine::Log::Info("canShowInterstitialAd debug!");
  return true;
}

void DebugAdAdapter::showNative(float, float, float, float, const std::string&) {
  engine::Log::Info("show debug native");
}

void DebugAdAdapter::hideNative() { engine::Log::Info("hide debug native"); }

void DebugAdAdapter::showSplash() { engine::Log::Info("show debug splash"); }

}  // namespace TovarGames::ad
