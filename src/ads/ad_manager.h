// TovarGames::ad::AdManager: the ad facade (first version: the stored and packaged ad
// configuration, the banner request and the configuration hand-over; the adapter chain,
// preloads and show requests come with the ad subsystem).
//
//   AdManager::Instance()            found or created; survives scene loads
//   PreProcess()                     before any configuration: firstAdConfig = the stored ad
//                                    configuration, else the packaged one; may call the
//                                    pre-splash action with its splashID
//   SetPreSplashAction(action)
//   LoadPlayerPrefsConfig()          the AdConfig stored under "ADManagerConfig"; nullopt when
//                                    absent or unparsable (logged)
//   SaveConfig(config)               stores config as JSON under "ADManagerConfig"
//   InitAd(adConfigs, gameConfig)    keeps gameConfig, firstAdConfig = adConfigs[0] (saved);
//                                    once per run
//   showBannerAd() / hideBanner()    remember whether a banner is wanted
//   isInitialized()                  InitAd has run
//   canShowRewardAd(trackingEvent)   a reward video can show now (false without an adapter chain)
//   canShowInterstitialAd()          an interstitial can show now (false without an adapter chain)
//   ShowRewardBasedVideoWithKey(listener, position), ShowInterstitialWithKey(listener, position)
//                                    without an adapter chain nothing shows and the listener hears nothing
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_config.h"
#include "ads/ad_show_listener.h"
#include "config/i_game_config.h"
#include "core/singleton_component.h"

namespace TovarGames::ad {

class AdManager : public TovarGames::Singleton::SingletonComponent<AdManager> {
 public:
  static constexpr const char* SAVE_CONFIG_NAME = "ADManagerConfig";

  std::shared_ptr<const TovarGames::Config::IGameConfig> gameConfig;
  bool needShowBanner = false;
  bool isFirstShowSplash = false;
  std::optional<TovarGames::Config::AdConfig> firstAdConfig;
  std::function<void(const std::string&)> preSplashAction;

  void PreProcess();
  void SetPreSplashAction(std::function<void(const std::string&)> action);
  std::optional<TovarGames::Config::AdConfig> LoadPlayerPrefsConfig() const;
  void SaveConfig(const TovarGames::Config::AdConfig& config) const;
  void InitAd(const std::vector<TovarGames::Config::AdConfig>& adConfigs,
              std::shared_ptr<const TovarGames::Config::IGameConfig> config);
  void showBannerAd();
  void hideBanner();
  bool isInitialized() const { return initialized_; }
  // No adapter chain is built in this version, so no reward video can show.
  bool canShowRewardAd(bool /*trackingEvent*/) const { return false; }
  bool canShowInterstitialAd() const { return false; }
  void ShowRewardBasedVideoWithKey(std::shared_ptr<AdShowListener> /*listener*/, const std::string& /*position*/) {}
  void ShowInterstitialWithKey(std::shared_ptr<AdShowListener> /*listener*/, const std::string& /*position*/) {}

 private:
  bool initialized_ = false;
};

}  // namespace TovarGames::ad
