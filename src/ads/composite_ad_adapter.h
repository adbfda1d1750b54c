// TovarGames::ad::CompositeAdAdapter: the adapter chain, one adapter per ad configuration
// entry in configuration order, each request spread over them (each adapter's own record says
// which kinds it serves):
//   preloadRewardVideoAd / preloadInterstitialAd   every adapter serving the kind
//   hideBanner                                     every adapter serving banners
//   showBannerAd, showNative, hideNative, showSplash   the first adapter serving the kind
//   showRewardVideo / showInterstitialAd           the first adapter serving the kind that can show
//                                                  one now; none: nothing happens
//   canShowRewardAd / canShowInterstitialAd        true as soon as one serving adapter says true
// So the configuration order is the fallback order. An empty chain answers false and ignores
// every request. An exception from an adapter ends the operation and reaches the caller.
//
//   init(adConfigs)      per entry: "Initialize Ad:<adID>", then the class named
//                        Capitialize(adID) + "AdAdapter" ("max" -> MaxAdAdapter, "debug" ->
//                        DebugAdAdapter; "MAX" names none): its init(appID, appKey, entry);
//                        no such class: error "AdAdapter is Null![adID=<adID>]", entry skipped
//   GetAdAdapter(adID)   the first adapter whose record's adID is exactly adID, or nullptr
//   AdapterClass(name)   the factory of an adapter class, or nullptr
// The interface's init does nothing here; getConfig() is nullptr.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/i_ad_adapter.h"

namespace TovarGames::ad {

class CompositeAdAdapter : public IAdAdapter {
 public:
  using Factory = std::shared_ptr<IAdAdapter> (*)();

  static Factory AdapterClass(const std::string& className);

  void init(const std::vector<TovarGames::Config::AdConfig>& adConfigs);
  std::shared_ptr<IAdAdapter> GetAdAdapter(const std::string& adID) const;

  void init(const std::string& appID, const std::string& appKey, const TovarGames::Config::AdConfig& config) override;
  void preloadRewardVideoAd(bool vertical, std::shared_ptr<AdLoadListener> listener, bool isIgnoreReady) override;
  void preloadInterstitialAd(int width, int height, bool vertical, std::shared_ptr<AdLoadListener> listener,
                             bool isIgnoreReady) override;
  void hideBanner() override;
  void showBannerAd(int width, int height, bool showAtTop, std::shared_ptr<AdShowListener> listener) override;
  void showInterstitialAd(std::shared_ptr<AdShowListener> listener, const std::string& position) override;
  void showRewardVideo(std::shared_ptr<AdShowListener> listener, const std::string& position) override;
  bool canShowRewardAd() override;
  bool canShowInterstitialAd() override;
  void showNative(float x, float y, float width, float height, const std::string& position) override;
  void hideNative() override;
  void showSplash() override;
  const TovarGames::Config::AdConfig* getConfig() const override { return nullptr; }

  std::vector<std::shared_ptr<IAdAdapter>> _adAdapters;

 private:
  using Serves = bool TovarGames::Config::AdConfig::*;
  // Adapters whose record has the flag set, in order.
  template <class F>
  void ForEachServing(Serves kind, F&& fn) const;
  IAdAdapter* FirstServing(Serves kind) const;
};

}  // namespace TovarGames::ad
