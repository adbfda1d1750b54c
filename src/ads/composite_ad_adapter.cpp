/*
 * Spreads ad requests over a list of adapters built from the configuration. init fills
 * _adAdapters, and the other operations read it, so before init they find nothing to serve them.
 * Whether an adapter takes part is decided by one flag in its own configuration, passed around as
 * a pointer to member. ForEachServing walks the matching adapters until its callback returns
 * false, while FirstServing picks a single one without asking whether it is ready.
 */
#include "ads/composite_ad_adapter.h"

#include <map>

#include "ads/debug_ad_adapter.h"
#include "ads/max_ad_adapter.h"
#include "engine/log/log.h"
#include "platform/game_utils.h"

namespace TovarGames::ad {

using TovarGames::Config::AdConfig;

namespace {

// Gives each class a plain function that fits Factory. make_shared on the concrete type also sets
// up weak_from_this, which MaxAdAdapter needs in its init.
template <class T>
std::shared_ptr<IAdAdapter> Make() {
  return std::make_shared<T>();
}

}  // namespace

CompositeAdAdapter::Factory CompositeAdAdapter::AdapterClass(const std::string& className) {
  // Built once, on the first call. An adapter class missing from this map cannot be created from
  // the configuration.
  static const std::map<std::string, Factory> classes{
      {"MaxAdAdapter", &Make<MaxAdAdapter>},
      {"DebugAdAdapter", &Make<DebugAdAdapter>},
  };
  const auto it = classes.find(className);
  return it == classes.end() ? nullptr : it->second;
}

// Entries are appended and nothing is cleared, so a second call would add to the chain.
void CompositeAdAdapter::init(const std::vector<AdConfig>& adConfigs) {
  for (const AdConfig& entry : adConfigs) {
    engine::Log::Info("Initialize Ad:" + entry.adID);
    const Factory make = AdapterClass(TovarGames::Utils::GameUtils::Capitialize(entry.adID) + "AdAdapter");
    if (!make) {
      engine::Log::Error("AdAdapter is Null![adID=" + entry.adID + "]");
      continue;
    }
    std::shared_ptr<IAdAdapter> adapter = make();
    // The adapter joins the list only after its init returns, so one that throws is left out while
    // earlier ones stay. init returns no result: an adapter that found no SDK still joins and has
    // to refuse requests itself.
    adapter->init(entry.appID, entry.appKey, entry);
    _adAdapters.push_back(std::move(adapter));
  }
}

std::shared_ptr<IAdAdapter> CompositeAdAdapter::GetAdAdapter(const std::string& adID) const {
  // An adapter without a record is passed over, so a nested chain would never match.
  for (const auto& adapter : _adAdapters)
    if (const AdConfig* config = adapter->getConfig(); config && config->adID == adID) return adapter;
  return nullptr;
}

// fn returns true to go on to the next adapter and false to stop.
template <class F>
void CompositeAdAdapter::ForEachServing(Serves kind, F&& fn) const {
  // A copy: an adapter's call may not change the list under the loop.
  const std::vector<std::shared_ptr<IAdAdapter>> adapters = _adAdapters;
  for (const auto& adapter : adapters)
    if (const AdConfig* config = adapter->getConfig(); config && config->*kind) {
      if (!fn(*adapter)) return;
    }
}

// The raw pointer is not owned by the caller; it is valid while _adAdapters holds the adapter.
IAdAdapter* CompositeAdAdapter::FirstServing(Serves kind) const {
  for (const auto& adapter : _adAdapters)
    if (const AdConfig* config = adapter->getConfig(); config && config->*kind) return adapter.get();
  return nullptr;
}

void CompositeAdAdapter::init(const std::string&, const std::string&, const AdConfig&) {}

void CompositeAdAdapter::preloadRewardVideoAd(bool vertical, std::shared_ptr<AdLoadListener> listener,
                                              bool isIgnoreReady) {
  ForEachServing(&AdConfig::enableReward, [&](IAdAdapter& a) {
    // The listener is copied for each adapter, not moved, since a move would leave the second one
    // with none. All of them share it, so it may hear from several loads.
    a.preloadRewardVideoAd(vertical, listener, isIgnoreReady);
    return true;
  });
}

void CompositeAdAdapter::preloadInterstitialAd(int width, int height, bool vertical,
                                               std::shared_ptr<AdLoadListener> listener, bool isIgnoreReady) {
  ForEachServing(&AdConfig::enableInterstitial, [&](IAdAdapter& a) {
    a.preloadInterstitialAd(width, height, vertical, listener, isIgnoreReady);
    return true;
  });
}

void CompositeAdAdapter::hideBanner() {
  ForEachServing(&AdConfig::enableBanner, [](IAdAdapter& a) {
    a.hideBanner();
    return true;
  });
}

void CompositeAdAdapter::showBannerAd(int width, int height, bool showAtTop, std::shared_ptr<AdShowListener> listener) {
  if (IAdAdapter* a = FirstServing(&AdConfig::enableBanner)) a->showBannerAd(width, height, showAtTop, listener);
}

void CompositeAdAdapter::showInterstitialAd(std::shared_ptr<AdShowListener> listener, const std::string& position) {
  ForEachServing(&AdConfig::enableInterstitial, [&](IAdAdapter& a) {
    if (!a.canShowInterstitialAd()) return true;
    a.showInterstitialAd(listener, position);
    return false;
  });
}

void CompositeAdAdapter::showRewardVideo(std::shared_ptr<AdShowListener> listener, const std::string& position) {
  ForEachServing(&AdConfig::enableReward, [&](IAdAdapter& a) {
    // With three reward adapters of which only the second and third are ready, the first is passed
    // over, the second shows and the third is never asked. If none is ready, the listener gets no
    // call.
    if (!a.canShowRewardAd()) return true;
    a.showRewardVideo(listener, position);
    return false;
  });
}

bool CompositeAdAdapter::canShowRewardAd() {
  bool ready = false;
  // ready holds the last answer; the walk ends at the first true, so false remains only when every
  // serving adapter said no.
  ForEachServing(&AdConfig::enableReward, [&](IAdAdapter& a) {
    ready = a.canShowRewardAd();
    return !ready;
  });
  return ready;
}

bool CompositeAdAdapter::canShowInterstitialAd() {
  bool ready = false;
  ForEachServing(&AdConfig::enableInterstitial, [&](IAdAdapter& a) {
    ready = a.canShowInterstitialAd();
    return !ready;
  });
  return ready;
}

void CompositeAdAdapter::showNative(float x, float y, float width, float height, const std::string& position) {
  if (IAdAdapter* a = FirstServing(&AdConfig::enableNative)) a->showNative(x, y, width, height, position);
}

void CompositeAdAdapter::hideNative() {
  // Picks by the same flag and order as showNative, so it reaches the same adapter while the list
  // and flags stay unchanged.
  if (IAdAdapter* a = FirstServing(&AdConfig::enableNative)) a->hideNative();
}

void CompositeAdAdapter::showSplash() {
  if (IAdAdapter* a = FirstServing(&AdConfig::enableSplash)) a->showSplash();
}

}  // namespace TovarGames::ad
