/*
 * Carries the ad requests of one configuration entry to the mediation SDK and keeps what its later
 * notifications need. init must run first: it stores the configuration, starts the SDK and creates
 * the companions. A preload goes through its checks, stores a wrapped listener and asks the SDK to
 * load; a show stores its listener and position, then asks the SDK to display. The getters at the
 * end give that state back, possibly on another thread, so one mutex guards the listeners,
 * positions and error counts.
 */
#include "ads/max_ad_adapter.h"

#include "ads/max_interstitial_callback.h"
#include "ads/max_reward_callback.h"
#include "engine/ads/ad_network_settings.h"
#include "engine/ads/mediation_sdk.h"
#include "engine/log/log.h"
#include "engine/threads/main_thread_dispatcher.h"
#include "tracking/data_tracking_manager.h"

namespace TovarGames::ad {

using TovarGames::Config::AdConfig;

namespace {

constexpr engine::Color kBannerBackground = engine::Color::white();

// Looked up afresh at each use and null when the run has no SDK, so callers test the result.
engine::MediationSdk* Sdk() { return engine::MediationSdk::Current(); }

void Track(const std::string& eventName, const std::optional<TovarGames::Tracking::TrackParameters>& parameters = {}) {
  // Without a hub the event is dropped.
  if (auto* hub = TovarGames::Tracking::DataTrackingManager::Instance()) hub->trackEvent(eventName, parameters);
}

// The values that make a network useless are logged once, at init.
void CheckConfig(const AdConfig& config) {
  const std::string where = "MaxAdAdapter: ad configuration \"" + config.adID + "\": ";
  if (config.appKey.empty()) engine::Log::Error(where + "no appKey (SDK key); no ad will load");
  if (config.enableReward && config.rewardID.empty()) engine::Log::Error(where + "enableReward without a rewardID");
  if (config.enableInterstitial && config.interstitialID.empty())
    engine::Log::Error(where + "enableInterstitial without an interstitialID");
  if (config.enableBanner && config.bannerID.empty()) engine::Log::Error(where + "enableBanner without a bannerID");
  if (config.loadTimeout < 0)
    engine::Log::Warning(where + "loadTimeout " + std::to_string(config.loadTimeout) +
                         " is negative: a reward load in flight is never given up");
  if (config.enableErrorReport && config.reportInterval <= 0)
    engine::Log::Warning(where + "reportInterval " + std::to_string(config.reportInterval) +
                         ": load errors are reported at every preload");
}

}  // namespace

MaxAdAdapter::MaxAdAdapter() = default;
MaxAdAdapter::~MaxAdAdapter() = default;

void MaxAdAdapter::init(const std::string&, const std::string& appKey, const AdConfig& config) {
  engine::MainThreadDispatcher::Post([] {});
  _adConfig = config;
  // This only logs; init goes on even with a faulty entry.
  CheckConfig(config);
  engine::MediationSdk* sdk = Sdk();
  if (!sdk) {
    engine::Log::Error("MaxAdAdapter: no ad mediation SDK in this run; no ad will show");
    // initialized stays false here, which makes later preloads and banner calls return at once.
    return;
  }
  // A null value leaves the extra parameter unset. The dump is compact, and the replace handler
  // substitutes invalid UTF-8 where the default would throw. Parameter and key are set before
  // InitializeSdk so that they are in place when it starts.
  if (!config.desktopNetwork.is_null())
    sdk->SetExtraParameter(engine::AdNetworkSettings::kExtraParameter,
                           config.desktopNetwork.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  sdk->SetSdkKey(appKey);
  sdk->InitializeSdk();
  if (config.debug) sdk->ShowMediationDebugger();
  initialized = true;

  // The companions hold the adapter weakly; the chain owns it through a shared_ptr.
  const std::shared_ptr<MaxAdAdapter> self = weak_from_this().lock();
  // weak_from_this is empty unless a shared_ptr owns the object, so init must not be called on a
  // stack object or from the constructor.
  if (!self) engine::Log::Error("MaxAdAdapter: not owned by a shared_ptr; SDK notifications cannot reach it");
  // A kind that is not enabled keeps a null companion, and the reward preload tests for that.
  if (config.enableReward) _rewardCallback = MaxRewardCallback::Create(self);
  if (config.enableInterstitial) _interstitialCallback = MaxInterstitialCallback::Create(self);
  if (config.enableBanner) {
    sdk->CreateBanner(config.bannerID, engine::BannerPosition::BottomCenter);
    sdk->SetBannerBackgroundColor(config.bannerID, kBannerBackground);
  }
}

// ------------------------------------------------------------------ loads

void MaxAdAdapter::preloadRewardVideoAd(bool, std::shared_ptr<AdLoadListener> listener, bool isIgnoreReady) {
  if (!initialized || !_adConfig.enableReward || !_rewardCallback) return;
  // Runs before the checks below, so collected errors go out even when this preload is then
  // skipped.
  ReportErrors();
  if (!PassesReadyRule(Kind::Reward, isIgnoreReady)) return;
  // The time-out comes before the busy check, so a load that has hung too long is given up and a
  // new one can start in this same call. A loadTimeout of 0 or less turns the rule off.
  if (_adConfig.loadTimeout > 0 && _rewardCallback->isBusyTimeOut(_adConfig.loadTimeout)) {
    engine::Log::Info("max reward load time out, clear busy state!");
    _rewardCallback->Clear();
    Track("RewardBusyTimeout");
  }
  if (_rewardCallback->isBusy() && !_adConfig.isIgnoreBusy) {
    engine::Log::Info("max reward ad is busy, skip load!");
    return;
  }
  Remember(Kind::Reward, std::move(listener));
  engine::Log::Info("preload max reward Ad!");
  // Marked busy before the SDK is asked, so a notification arriving during the load call does not
  // have its state overwritten afterwards.
  _rewardCallback->SetBusy(true);
  if (engine::MediationSdk* sdk = Sdk()) sdk->LoadRewardedAd(_adConfig.rewardID);
}

void MaxAdAdapter::preloadInterstitialAd(int, int, bool, std::shared_ptr<AdLoadListener> listener, bool isIgnoreReady) {
  if (!initialized || !_adConfig.enableInterstitial) return;
  ReportErrors();
  if (!PassesReadyRule(Kind::Interstitial, isIgnoreReady)) return;
  Remember(Kind::Interstitial, std::move(listener));
  engine::Log::Info("preload max interstitial Ad!");
  if (engine::MediationSdk* sdk = Sdk()) sdk->LoadInterstitial(_adConfig.interstitialID);
}

// Returns true when the load should go ahead. The call's own flag or the one in the configuration
// is enough to load over a ready ad.
bool MaxAdAdapter::PassesReadyRule(Kind kind, bool isIgnoreReady) {
  const bool reward = kind == Kind::Reward;
  const bool ready = reward ? canShowRewardAd() : canShowInterstitialAd();
  if (!ready) return true;
  if (isIgnoreReady || _adConfig.isIgnoreReady) {
    engine::Log::Info(reward ? "max reward ad is ready, but isIgnoreReady!"
                             : "max interstitial ad is ready, but isIgnoreReady!");
    return true;
  }
  engine::Log::Info(reward ? "max reward ad is ready, skip load!" : "max interstitial ad is ready, skip load!");
  return false;
}

void MaxAdAdapter::Remember(Kind kind, std::shared_ptr<AdLoadListener> listener) {
  // A copy with the counter added: the caller's listener stays as it was, so a listener handed
  // in again never counts an error twice.
  auto remembered = listener ? std::make_shared<AdLoadListener>(*listener) : std::make_shared<AdLoadListener>();
  // The adapter stores this listener, so a strong pointer in the lambda would form a cycle and
  // neither would be freed.
  std::weak_ptr<MaxAdAdapter> weak = weak_from_this();
  remembered->onErrorListener = [weak, kind, callerError = remembered->onErrorListener](const std::string& codeID,
                                                                                        const std::string& message) {
    // The caller's own handler runs first and without the mutex. If the adapter is gone by then,
    // only the counting is dropped.
    if (callerError) callerError(codeID, message);
    if (std::shared_ptr<MaxAdAdapter> self = weak.lock()) self->CountLoadError(kind, codeID, message);
  };
  std::lock_guard lock(mutex_);
  (kind == Kind::Reward ? rewardLoadListener : interstitialLoadListener) = std::move(remembered);
}

void MaxAdAdapter::CountLoadError(Kind kind, const std::string& unitId, const std::string& code) {
  if (!_adConfig.enableErrorReport) return;
  std::lock_guard lock(mutex_);
  // A new key starts at 0, so its first error gives 1. Unit "u1" with text "timeout" counts under
  // "u1timeout", and two such errors give 2.
  ++(kind == Kind::Reward ? rewardErrorDic : interstitialErrorDic)[unitId + code];
}

void MaxAdAdapter::ReportErrors() {
  if (!_adConfig.enableErrorReport) return;
  const auto now = std::chrono::system_clock::now();
  // The test for min() must come first, because subtracting that value from now would overflow.
  // With an interval of 60, a report at second 100 holds back one at 160 but not one at 161.
  if (lastSendErrorTime != std::chrono::system_clock::time_point::min() &&
      now - lastSendErrorTime <= std::chrono::seconds(_adConfig.reportInterval))
    return;
  for (const Kind kind : {Kind::Reward, Kind::Interstitial}) {
    ErrorCounts counts;
    {
      std::lock_guard lock(mutex_);
      // Swapping empties the shared map under the lock, and the events are sent after it is
      // released. Errors that arrive meanwhile land in the fresh map and wait for the next report.
      counts.swap(kind == Kind::Reward ? rewardErrorDic : interstitialErrorDic);
    }
    if (counts.empty()) continue;
    // Set only when there was something to send, so an empty report does not start the interval.
    // The interval was checked before the loop, so reward errors do not hold back interstitial
    // ones in the same run.
    lastSendErrorTime = now;
    const char* eventName = kind == Kind::Reward ? "RewardError" : "InterstitialError";
    for (const auto& [key, count] : counts)
      Track(eventName, TovarGames::Tracking::TrackParameters{{key, std::to_string(count)}});
  }
}

// ------------------------------------------------------------------ readiness and shows

bool MaxAdAdapter::canShowRewardAd() {
  const engine::MediationSdk* sdk = Sdk();
  // Asks the SDK directly and does not look at initialized; without an SDK the answer is false.
  return sdk && sdk->IsRewardedAdReady(_adConfig.rewardID);
}

bool MaxAdAdapter::canShowInterstitialAd() {
  const engine::MediationSdk* sdk = Sdk();
  return sdk && sdk->IsInterstitialReady(_adConfig.interstitialID);
}

void MaxAdAdapter::showRewardVideo(std::shared_ptr<AdShowListener> listener, const std::string& position) {
  // Returning here leaves the listener and position of the previous show in place, and the new
  // listener is not told.
  if (!canShowRewardAd()) return;
  {
    // Stored before the SDK call so that its notifications find the new values. The block ends the
    // lock first: the mutex is not recursive, so a notification calling ShowListener from inside
    // the show would otherwise deadlock.
    std::lock_guard lock(mutex_);
    lastRewardPosition = position;
    rewardShowListener = std::move(listener);
  }
  // Sdk() needs no null test here, since canShowRewardAd is false without an SDK.
  Sdk()->ShowRewardedAd(_adConfig.rewardID);
}

void MaxAdAdapter::showInterstitialAd(std::shared_ptr<AdShowListener> listener, const std::string& position) {
  if (!canShowInterstitialAd()) return;
  {
    std::lock_guard lock(mutex_);
    lastInterstitialPosition = position;
    interstitialShowListener = std::move(listener);
  }
  Sdk()->ShowInterstitial(_adConfig.interstitialID);
}

// Size and position arguments are ignored; the banner keeps the place given to it in init.
void MaxAdAdapter::showBannerAd(int, int, bool, std::shared_ptr<AdShowListener>) {
  if (!initialized || !_adConfig.enableBanner) return;
  if (engine::MediationSdk* sdk = Sdk()) sdk->ShowBanner(_adConfig.bannerID);
}

void MaxAdAdapter::hideBanner() {
  if (!initialized || !_adConfig.enableBanner) return;
  if (engine::MediationSdk* sdk = Sdk()) sdk->HideBanner(_adConfig.bannerID);
}

void MaxAdAdapter::showNative(float, float, float, float, const std::string&) {}
void MaxAdAdapter::hideNative() {}
void MaxAdAdapter::showSplash() {}

// ------------------------------------------------------------------ what the companions read

std::shared_ptr<AdShowListener> MaxAdAdapter::ShowListener(Kind kind) const {
  // Returns a shared_ptr copy, so the listener stays alive for the reader even if a new show
  // replaces it right after the lock is released.
  std::lock_guard lock(mutex_);
  return kind == Kind::Reward ? rewardShowListener : interstitialShowListener;
}

std::shared_ptr<AdLoadListener> MaxAdAdapter::LoadListener(Kind kind) const {
  std::lock_guard lock(mutex_);
  return kind == Kind::Reward ? rewardLoadListener : interstitialLoadListener;
}

// Returned by value, since a reference would outlive the lock and could be read during a later
// show's write.
std::string MaxAdAdapter::LastPosition(Kind kind) const {
  std::lock_guard lock(mutex_);
  return kind == Kind::Reward ? lastRewardPosition : lastInterstitialPosition;
}

MaxAdAdapter::ErrorCounts MaxAdAdapter::ErrorCountsOf(Kind kind) const {
  // The copy is a snapshot: later errors do not change it, and reading it does not reset the
  // counters as ReportErrors does.
  std::lock_guard lock(mutex_);
  return kind == Kind::Reward ? rewardErrorDic : interstitialErrorDic;
}

}  // namespace TovarGames::ad
