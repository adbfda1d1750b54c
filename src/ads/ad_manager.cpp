/*
 * Runs the ads of the game through one adapter chain, which InitAd builds once. Before that,
 * PreProcess can offer a splash from the stored or packaged configuration, and a banner request is
 * only remembered. Afterwards two named coroutines keep interstitials and reward videos loaded,
 * while the show and readiness calls go to the chain through WithChain. The game configuration
 * decides when extra loads are made, and the pacing rule can hold interstitials back after an
 * earlier interstitial or a reward video.
 */
#include "ads/ad_manager.h"

#include <exception>

#include "ads/composite_ad_adapter.h"
#include "ads/reenter_ad.h"
#include "ads/splash_application_state_listener.h"
#include "config/game_config_helper.h"
#include "engine/json/bounded_json.h"
#include "engine/core/guarded_call.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/store/player_prefs.h"
#include "tracking/data_tracking_manager.h"

namespace TovarGames::ad {

using TovarGames::Config::AdConfig;
using TovarGames::Tracking::TrackParameters;

namespace {

// These names are the keys for both starting and stopping a loop; two distinct names let one loop
// restart without ending the other.
constexpr const char* kInterstitialRoutine = "preloadInterstitial";
constexpr const char* kRewardRoutine = "preloadReward";

const char* BoolText(bool value) { return value ? "True" : "False"; }

void Track(const std::string& eventName, const std::optional<TrackParameters>& parameters = std::nullopt) {
  if (auto* hub = TovarGames::Tracking::DataTrackingManager::Instance()) hub->trackEvent(eventName, parameters);
}

// Counts equal answers in a row: the first answer, and every change, counts 1.
void CountAnswer(bool answer, bool& last, int& count) {
  // With last true and count 2, another true gives 3 and a false then gives 1.
  count = answer == last ? count + 1 : 1;
  last = answer;
}

}  // namespace

template <class F>
void AdManager::WithChain(F&& fn) {
  // Does nothing until InitAd has set the chain, so callers may record their wishes first and call
  // this regardless.
  if (CompositeAdAdapter* chain = adAdapterInstance.get()) engine::GuardedCall([&] { fn(*chain); });
}

// ------------------------------------------------------------------ stored configuration

void AdManager::PreProcess() {
  // Once the chain exists its configuration is in force, and the stored one must not replace
  // firstAdConfig.
  if (adAdapterInstance) return;
  firstAdConfig = LoadPlayerPrefsConfig();
  if (!firstAdConfig) firstAdConfig = TovarGames::Config::GameConfigHelper::GetLocalAdConfig();
  if (firstAdConfig && !isFirstShowSplash && firstAdConfig->enableSplash && preSplashAction) {
    // Set before the action runs, so InitAd will not show a second splash. Without an action the
    // flag stays false and the splash is left to InitAd.
    isFirstShowSplash = true;
    preSplashAction(firstAdConfig->splashID);
  }
}

// Must be set before PreProcess runs, as that is where the action is called.
void AdManager::SetPreSplashAction(std::function<void(const std::string&)> action) {
  preSplashAction = std::move(action);
}

std::optional<AdConfig> AdManager::LoadPlayerPrefsConfig() const {
  const std::string text = engine::PlayerPrefs::GetString(SAVE_CONFIG_NAME, "");
  // A missing entry is normal and returns without a log line; unreadable text is logged. Both give
  // nullopt, which sends PreProcess to the packaged configuration.
  if (text.empty()) return std::nullopt;
  const engine::JsonParse parsed = engine::ParseBoundedJson(text, kMaxStoredConfigBytes, AdConfig::kMaxDepth);
  if (!parsed.ok() || !parsed.value.is_object()) {
    engine::Log::Error(std::string("解析本地广告配置出错") + (parsed.ok() ? "not a JSON object" : parsed.error));
    return std::nullopt;
  }
  AdConfig config;
  config.FromJson(parsed.value);
  return config;
}

void AdManager::SaveConfig(const AdConfig& config) const {
  engine::PlayerPrefs::SetString(SAVE_CONFIG_NAME, config.ToText());
}

// ------------------------------------------------------------------ set-up

void AdManager::InitAd(const std::vector<AdConfig>& adConfigs,
                       std::shared_ptr<const TovarGames::Config::IGameConfig> config) {
  if (adAdapterInstance) {
    engine::Log::Warning("AdManager: InitAd called again; the ad networks stay as they are");
    return;
  }
  // Taken first because the pacing set-up here and the preload loops started below read it.
  gameConfig = std::move(config);
  if (gameConfig) {
    pacing_.Configure(gameConfig->getInterstitialMinInterval(), gameConfig->getInterstitialAfterRewardInterval());
    if (gameConfig->getAdLoadInterval() <= 0)
      engine::Log::Info("AdManager: adLoadInterval " + std::to_string(gameConfig->getAdLoadInterval()) +
                        ": ads are preloaded once only");
    if (pacing_.enabled())
      engine::Log::Info("AdManager: interstitial pacing " + std::to_string(gameConfig->getInterstitialMinInterval()) +
                        " s between, " + std::to_string(gameConfig->getInterstitialAfterRewardInterval()) +
                        " s after a reward video");
  }

  auto chain = std::make_shared<CompositeAdAdapter>();
  engine::GuardedCall([&] { chain->init(adConfigs); });
  if (adConfigs.empty()) {
    engine::Log::Error("AdManager: the configuration has no adConfigs; no ad network is started");
  } else {
    firstAdConfig = adConfigs.front();
    // Saved so that PreProcess on the next run can use this configuration before InitAd is called.
    SaveConfig(*firstAdConfig);
  }
  // Even a chain made from an empty list is kept, so a later InitAd call is turned away. It must
  // be in place before the calls below, which do nothing without it.
  adAdapterInstance = std::move(chain);

  // Carries out a banner request made before the chain existed.
  if (needShowBanner) showBannerAd();
  // The emptiness test comes first: with no configs given, firstAdConfig may be unset or still
  // hold the one from PreProcess.
  if (!adConfigs.empty() && firstAdConfig->enableSplash) {
    if (!isFirstShowSplash) showSplash();
    if (firstAdConfig->enableReenterAd) {
      if (ReenterAd* reenter = ReenterAd::Instance())
        reenter->StateListener = std::make_shared<SplashApplicationStateListener>();
    }
  }
  preloadAd();
}

void AdManager::showBannerAd() {
  // Remembered even when there is no chain yet, so that InitAd can repeat the call; hideBanner
  // withdraws it.
  needShowBanner = true;
  WithChain([](CompositeAdAdapter& chain) { chain.showBannerAd(0, 0, false, std::make_shared<AdShowListener>()); });
}

void AdManager::hideBanner() {
  needShowBanner = false;
  WithChain([](CompositeAdAdapter& chain) { chain.hideBanner(); });
}

void AdManager::showSplash() {
  isFirstShowSplash = true;
  WithChain([](CompositeAdAdapter& chain) { chain.showSplash(); });
}

// ------------------------------------------------------------------ preloads

void AdManager::preloadAd() {
  if (!adAdapterInstance) return;
  preloadInterstitialAd();
  preloadRewardAd();
}

void AdManager::preloadInterstitialAd() {
  // Stopping the old loop first keeps a single loop per kind and restarts its interval from now.
  StopCoroutine(kInterstitialRoutine);
  StartCoroutine(kInterstitialRoutine, PreloadLoop(true));
}

void AdManager::preloadRewardAd() {
  StopCoroutine(kRewardRoutine);
  StartCoroutine(kRewardRoutine, PreloadLoop(false));
}

engine::Routine AdManager::PreloadLoop(bool interstitial) {
  while (true) {
    engine::Log::Info(interstitial ? "preload Interstitial video!" : "preload reward video!");
    if (interstitial) {
      RequestInterstitialLoad();
    } else {
      RequestRewardLoad();
    }
    // Read again on each pass, so the loop follows the current gameConfig. Zero, a negative value
    // or no configuration ends it after one request; 30 would repeat the request every 30 seconds.
    const int interval = gameConfig ? gameConfig->getAdLoadInterval() : 0;
    if (interval <= 0) co_return;
    co_await engine::Seconds(static_cast<float>(interval));
  }
}

void AdManager::RequestInterstitialLoad() {
  WithChain([](CompositeAdAdapter& chain) {
    chain.preloadInterstitialAd(kInterstitialWidth, kInterstitialHeight, true, std::make_shared<AdLoadListener>(),
                                false);
  });
}

void AdManager::RequestRewardLoad() {
  WithChain(
      [](CompositeAdAdapter& chain) { chain.preloadRewardVideoAd(true, std::make_shared<AdLoadListener>(), false); });
}

// ------------------------------------------------------------------ shows

void AdManager::WrapAfterClose(AdShowListener& listener, bool interstitial) {
  // The callbacks may run after this manager is gone, so they hold a Ref and test it before asking
  // for a load.
  engine::Ref<AdManager> self(this);
  auto wrap = [self, interstitial](TTListenerParams1 callerCallback) -> TTListenerParams1 {
    return [self, interstitial, callerCallback](const std::string& codeID) {
      if (callerCallback) {
        // An exception from the caller's callback is caught and logged here, so that the reload
        // below still happens.
        try {
          callerCallback(codeID);
        } catch (const std::exception& e) {
          engine::Log::Error(e.what());
        } catch (...) {
          engine::Log::Error("AdManager: an ad callback failed");
        }
      }
      if (AdManager* manager = self.get()) {
        if (interstitial) {
          manager->RequestInterstitialLoad();
        } else {
          manager->RequestRewardLoad();
        }
      }
    };
  };
  // Close and dismiss are both wrapped, so either one starts a reload, and an empty callback is
  // replaced by one that only reloads.
  listener.onCloseListener = wrap(listener.onCloseListener);
  listener.onDissmissListener = wrap(listener.onDissmissListener);
}

bool AdManager::Paced(const std::string& position) {
  if (!pacing_.enabled()) return false;
  const double wait = pacing_.SecondsToWait(engine::Time::unscaledTime());
  if (wait <= 0.0) return false;
  // Adding 0.999 before the cut rounds up to whole seconds: 4.2 becomes 5.199 and prints 5, while
  // exactly 5.0 still prints 5.
  engine::Log::Info("AdManager: interstitial \"" + position + "\" held back by the pacing rule (" +
                    std::to_string(static_cast<int>(wait + 0.999)) + " s left)");
  return true;
}

void AdManager::ShowInterstitialWithKey(std::shared_ptr<AdShowListener> listener, const std::string& position) {
  if (!adAdapterInstance) {
    engine::Log::Warning("AdManager: no ad network yet; the interstitial \"" + position + "\" is dropped");
    return;
  }
  // A held-back request ends here, before any load or tracking event, and its listener hears
  // nothing.
  if (Paced(position)) return;
  if (gameConfig && gameConfig->shouldPreloadAdBeforeShow()) {
    RequestInterstitialLoad();
    RequestRewardLoad();
  }
  // A listener is needed before WrapAfterClose, which takes it by reference and changes its
  // callbacks in place.
  if (!listener) listener = std::make_shared<AdShowListener>();
  const bool afterClose = gameConfig && gameConfig->shouldPreloadAdAfterClose();
  engine::Log::Info(std::string("shouldPreloadAfterClose:") + BoolText(afterClose));
  if (afterClose) {
    engine::Log::Info("preload after close!");
    WrapAfterClose(*listener, true);
  }
  Track("Interstitial_RequestShow");
  WithChain([&](CompositeAdAdapter& chain) {
    // The pacing clock starts at the request, and only when the chain has an ad ready, so a
    // request that cannot show does not delay the next one. Asked before the show, since showing
    // may use up the ad.
    if (pacing_.enabled() && chain.canShowInterstitialAd()) pacing_.InterstitialShown(engine::Time::unscaledTime());
    chain.showInterstitialAd(listener, position);
  });
}

void AdManager::ShowRewardBasedVideoWithKey(std::shared_ptr<AdShowListener> listener, const std::string& position) {
  if (!adAdapterInstance) {
    engine::Log::Warning("AdManager: no ad network yet; the reward video \"" + position + "\" is dropped");
    return;
  }
  if (gameConfig && gameConfig->shouldPreloadAdBeforeShow()) {
    RequestInterstitialLoad();
    RequestRewardLoad();
  }
  const bool afterClose = gameConfig && gameConfig->shouldPreloadAdAfterClose();
  engine::Log::Info(std::string("shouldPreloadAfterClose:") + BoolText(afterClose));
  // A listener is created only when a callback has to be attached; otherwise a null one goes to
  // the chain as it is.
  if ((afterClose || pacing_.enabled()) && !listener) listener = std::make_shared<AdShowListener>();
  if (afterClose) WrapAfterClose(*listener, false);
  if (pacing_.enabled()) {
    engine::Ref<AdManager> self(this);
    // Placed outside the reload wrapper, so the end of the video is noted before the caller's
    // callback runs. An interstitial asked for in that callback therefore already meets the pause
    // after a reward video.
    listener->onDissmissListener = [self, callerDismiss = listener->onDissmissListener](const std::string& codeID) {
      if (AdManager* manager = self.get()) manager->pacing_.RewardVideoEnded(engine::Time::unscaledTime());
      if (callerDismiss) callerDismiss(codeID);
    };
  }
  Track("RewardVideo_ReqeustShow");
  WithChain([&](CompositeAdAdapter& chain) { chain.showRewardVideo(listener, position); });
}

// ------------------------------------------------------------------ readiness

bool AdManager::canShowRewardAd(bool trackingEvent) {
  if (!adAdapterInstance) return false;
  bool answer = false;
  WithChain([&](CompositeAdAdapter& chain) { answer = chain.canShowRewardAd(); });
  CountAnswer(answer, isLastRewardCanShow, rewardShowCount);
  // A quiet check still updates the count above but requests no load and sends no event.
  if (!trackingEvent) return answer;
  // The load is for a later check; the answer already taken is the one tracked and returned.
  if (gameConfig && gameConfig->shouldPreLoadBeforeCheck() && !answer) RequestRewardLoad();
  Track("CanShowReward", TrackParameters{{"canShow", BoolText(answer)}, {"numCount", std::to_string(rewardShowCount)}});
  return answer;
}

bool AdManager::canShowInterstitialAd() {
  if (!adAdapterInstance) return false;
  bool answer = false;
  // While pacing holds interstitials back the chain is not asked and the answer stays false, in
  // line with ShowInterstitialWithKey, which would drop the request. That false is counted and
  // tracked like any other, and can lead to a load request below.
  if (!pacing_.enabled() || pacing_.SecondsToWait(engine::Time::unscaledTime()) <= 0.0)
    WithChain([&](CompositeAdAdapter& chain) { answer = chain.canShowInterstitialAd(); });
  CountAnswer(answer, isLastInterstitialCanShow, interstitialShowCount);
  Track("CanShowInterstitial",
        TrackParameters{{"canShow", BoolText(answer)}, {"numCount", std::to_string(interstitialShowCount)}});
  if (gameConfig && gameConfig->shouldPreLoadBeforeCheck() && !answer) RequestInterstitialLoad();
  return answer;
}

}  // namespace TovarGames::ad
