// TovarGames::ad::AdManager: the one facade through which the game asks for ads: reward videos,
// interstitials, the banner and the splash. It holds the adapter chain built from the
// configuration, keeps both kinds of full-screen ad preloaded on a timer, answers readiness
// questions (reporting each answer to the tracking hub) and passes each show request on with the
// placement key of the point of the game that asked.
//
//   AdManager::Instance()            found or created; survives scene loads
//   PreProcess()                     before any configuration (unless the chain exists):
//                                    firstAdConfig = the stored ad configuration, else the
//                                    packaged one; with enableSplash and a pre-splash action,
//                                    marks the splash requested and calls the action with splashID
//   SetPreSplashAction(action)
//   LoadPlayerPrefsConfig()          the AdConfig stored under "ADManagerConfig" (SAVE_CONFIG_NAME);
//                                    nullopt when absent, or unparsable or too large or deep
//                                    (logged "解析本地广告配置出错" + why)
//   SaveConfig(config)               stores config as JSON under "ADManagerConfig"
//   InitAd(adConfigs, gameConfig)    once per run: keeps gameConfig; builds the chain from all of
//                                    adConfigs; firstAdConfig = adConfigs[0] (saved); installs the
//                                    chain, shows a banner requested earlier; with the first
//                                    entry's enableSplash the start splash (unless requested) and,
//                                    with enableReenterAd, a new re-entry listener; preloadAd().
//                                    No entries: logged, an empty chain (never ready)
//   showBannerAd() / hideBanner()    set / clear needShowBanner; with a chain, show it (bottom,
//                                    a new listener) or hide it
//   showSplash()                     marks the start splash requested; the chain shows a splash
//   preloadAd()                      with a chain: the interstitial and reward preload routines:
//                                    "preload Interstitial video!" / "preload reward video!", one
//                                    load of that kind (interstitial 1080 x 1920, vertical; reward
//                                    vertical; a new load listener; ignore-ready false), then every
//                                    getAdLoadInterval() seconds (<= 0: once); preloadInterstitialAd(),
//                                    preloadRewardAd() (re)start one of them
//   ShowInterstitialWithKey(listener, position)     preload-before-show loads; a listener when
//                                    none; "shouldPreloadAfterClose:True|False"; with
//                                    preload-after-close "preload after close!" and the close and
//                                    dismiss callbacks wrapped (the caller's first, a throw logged,
//                                    then an interstitial load); event "Interstitial_RequestShow";
//                                    the chain shows under position
//   ShowRewardBasedVideoWithKey(listener, position) the same for reward videos: no listener made
//                                    unless wrapping needs one, no "preload after close!" line,
//                                    the wrapped callbacks load a reward video, event
//                                    "RewardVideo_ReqeustShow"
//   canShowRewardAd(trackingEvent)   false without a chain; counts equal answers in a row
//                                    (rewardShowCount); with trackingEvent: a reward load when not
//                                    ready and preload-before-check, event "CanShowReward"
//                                    {"canShow": "True"|"False", "numCount": n}
//   isRewardReady()                  canShowRewardAd(false)
//   canShowInterstitialAd()          the same for interstitials, always with the event
//                                    "CanShowInterstitial" (then the preload-before-check load)
//   isInitialized()                  InitAd has run
// Show requests without a chain are dropped (logged); with nothing ready the chain shows
// nothing and the listener hears nothing: callers ask for readiness first (AdUtils::ShowAD).
// Reward videos: the listener's onClose means the reward was earned.
// Interstitial pacing (beyond the facade's own rules, off unless the configuration sets
// interstitialMinInterval or interstitialAfterRewardInterval): while it holds, interstitials are
// not ready and their show requests are dropped (logged).
// An exception from an adapter is logged and the operation ends. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/ad_config.h"
#include "ads/ad_load_listener.h"
#include "ads/ad_show_listener.h"
#include "ads/interstitial_pacing.h"
#include "config/i_game_config.h"
#include "core/singleton_component.h"
#include "engine/core/routine.h"

namespace TovarGames::ad {

class CompositeAdAdapter;

class AdManager : public TovarGames::Singleton::SingletonComponent<AdManager> {
 public:
  static constexpr const char* SAVE_CONFIG_NAME = "ADManagerConfig";
  static constexpr int kInterstitialWidth = 1080;
  static constexpr int kInterstitialHeight = 1920;
  static constexpr std::size_t kMaxStoredConfigBytes = 64 * 1024;  // a longer stored text is refused

  std::shared_ptr<CompositeAdAdapter> adAdapterInstance;
  std::shared_ptr<const TovarGames::Config::IGameConfig> gameConfig;
  bool needShowBanner = false;
  bool isLastRewardCanShow = false;
  int rewardShowCount = 0;
  bool isLastInterstitialCanShow = false;
  int interstitialShowCount = 0;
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
  void showSplash();
  void preloadAd();
  void preloadInterstitialAd();
  void preloadRewardAd();
  void ShowInterstitialWithKey(std::shared_ptr<AdShowListener> listener, const std::string& position);
  void ShowRewardBasedVideoWithKey(std::shared_ptr<AdShowListener> listener, const std::string& position);
  bool canShowRewardAd(bool trackingEvent);
  bool isRewardReady() { return canShowRewardAd(false); }
  bool canShowInterstitialAd();
  bool isInitialized() const { return adAdapterInstance != nullptr; }
  const InterstitialPacing& pacing() const { return pacing_; }

 private:
  engine::Routine PreloadLoop(bool interstitial);
  void RequestInterstitialLoad();
  void RequestRewardLoad();
  // Replaces the close and dismiss callbacks: the caller's first (a throw logged), then a load.
  void WrapAfterClose(AdShowListener& listener, bool interstitial);
  bool Paced(const std::string& position);
  template <class F>
  void WithChain(F&& fn);

  InterstitialPacing pacing_;
};

}  // namespace TovarGames::ad
