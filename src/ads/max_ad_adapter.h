// TovarGames::ad::MaxAdAdapter: the adapter ("max") for the ad mediation SDK
// (engine::MediationSdk::Current(): on the desktop, the engine's desktop ad network).
//
//   init(appID, appKey, config)   posts an empty action (the dispatcher exists before any SDK
//                                 notification); hands config.desktopNetwork to the SDK as its
//                                 extra parameter, the SDK key (appKey), initialises the SDK,
//                                 opens its mediation debugger when config.debug; then
//                                 initialized; the companions of the enabled kinds; the banner
//                                 (bottom centre, opaque white) when enableBanner. Without an
//                                 SDK: logged, nothing is initialised (never ready)
//   preloadRewardVideoAd          when initialised and enableReward: the error report; the
//                                 ready rule ("max reward ad is ready, skip load!" / "..., but
//                                 isIgnoreReady!"); the time-out rule (loadTimeout > 0: "max
//                                 reward load time out, clear busy state!", event
//                                 "RewardBusyTimeout"); the busy rule ("max reward ad is busy,
//                                 skip load!" unless isIgnoreBusy); then the listener is
//                                 remembered with the error counter, "preload max reward Ad!",
//                                 busy, and the SDK loads rewardID
//   preloadInterstitialAd         the same without busy and time-out rules (interstitial loads
//                                 are never marked busy)
//   canShowRewardAd / canShowInterstitialAd   the SDK's readiness for rewardID / interstitialID
//   showRewardVideo / showInterstitialAd      only when ready: the listener and the placement
//                                 key are remembered, the SDK shows; else nothing at all
//   showBannerAd / hideBanner     when initialised and enableBanner; showNative, hideNative,
//                                 showSplash do nothing
// Error counting (enableErrorReport): each load error adds 1 under unit id + code text; the
// report at the start of each preload, when more than reportInterval seconds passed since the
// last one (the first goes out at once): "RewardError" then "InterstitialError", one event per
// key with the count as its value; the counters start afresh.
// Notifications reach the caller's listeners as MaxRewardCallback / MaxInterstitialCallback say.
// Main thread, except the notifications the SDK delivers on its own thread.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "ads/i_ad_adapter.h"

namespace TovarGames::ad {

class MaxRewardCallback;
class MaxInterstitialCallback;

class MaxAdAdapter : public IAdAdapter, public std::enable_shared_from_this<MaxAdAdapter> {
 public:
  enum class Kind { Reward, Interstitial };
  using ErrorCounts = std::map<std::string, int>;

  MaxAdAdapter();
  ~MaxAdAdapter() override;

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
  const TovarGames::Config::AdConfig* getConfig() const override { return &_adConfig; }

  // What the companions read and count (any thread).
  std::shared_ptr<AdShowListener> ShowListener(Kind kind) const;
  std::shared_ptr<AdLoadListener> LoadListener(Kind kind) const;
  std::string LastPosition(Kind kind) const;
  ErrorCounts ErrorCountsOf(Kind kind) const;
  void CountLoadError(Kind kind, const std::string& unitId, const std::string& code);

  MaxRewardCallback* rewardCallback() const { return _rewardCallback.get(); }
  MaxInterstitialCallback* interstitialCallback() const { return _interstitialCallback.get(); }
  bool initialized = false;
  TovarGames::Config::AdConfig _adConfig;

 private:
  void ReportErrors();
  bool PassesReadyRule(Kind kind, bool isIgnoreReady);
  void Remember(Kind kind, std::shared_ptr<AdLoadListener> listener);

  std::shared_ptr<MaxRewardCallback> _rewardCallback;
  std::shared_ptr<MaxInterstitialCallback> _interstitialCallback;

  mutable std::mutex mutex_;  // the listeners, positions and counters below
  std::shared_ptr<AdShowListener> rewardShowListener;
  std::shared_ptr<AdShowListener> interstitialShowListener;
  std::shared_ptr<AdLoadListener> rewardLoadListener;
  std::shared_ptr<AdLoadListener> interstitialLoadListener;
  std::string lastRewardPosition;
  std::string lastInterstitialPosition;
  ErrorCounts rewardErrorDic;
  ErrorCounts interstitialErrorDic;
  // Main thread only; the earliest time: the first report is never held back.
  std::chrono::system_clock::time_point lastSendErrorTime = std::chrono::system_clock::time_point::min();
};

}  // namespace TovarGames::ad
