// Shared pieces of the ad suites.
//
//   ads_test::FakeAdapter           an IAdAdapter with a record (which kinds it serves), scripted
//                                   readiness answers and a log of the calls it received
//   ads_test::GameConfigWith(edit)  a base configuration record (IGameConfig), edited
//   ads_test::AdsTest               a headless game with a recording tracker and a log recorder;
//                                   ads() (the facade), Install(fakes, config) puts a chain of
//                                   fakes in place as InitAd would have, Restart(options) a
//                                   fresh game (the old one goes first: one engine at a time)
//   ads_test::ListenerLog           an AdShowListener whose callbacks record their calls, the
//                                   thread and whether they ran inside a given call
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ads/ad_manager.h"
#include "ads/composite_ad_adapter.h"
#include "ads/i_ad_adapter.h"
#include "config/default_game_config.h"
#include "support/engine_fixture.h"
#include "support/log_recorder.h"
#include "support/recording_tracker.h"
#include "tracking/data_tracking_manager.h"

namespace ads_test {

using TovarGames::Config::AdConfig;

struct AdapterCall {
  std::string what;      // "preloadReward", "preloadInterstitial", "showReward", ...
  std::string position;  // show calls
  std::shared_ptr<TovarGames::ad::AdShowListener> listener;
};

class FakeAdapter : public TovarGames::ad::IAdAdapter {
 public:
  explicit FakeAdapter(AdConfig config) : config_(std::move(config)) {}

  std::vector<AdapterCall> calls;
  std::deque<bool> rewardAnswers;        // next answers; empty: rewardReady
  std::deque<bool> interstitialAnswers;  // next answers; empty: interstitialReady
  bool rewardReady = false;
  bool interstitialReady = false;
  bool throwOnPreload = false;

  int Count(const std::string& what) const {
    int n = 0;
    for (const AdapterCall& c : calls) n += c.what == what ? 1 : 0;
    return n;
  }
  // The last call of that kind (an empty record when none).
  AdapterCall Last(const std::string& what) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->what == what) return *it;
    return {};
  }

  void init(const std::string&, const std::string&, const AdConfig& config) override { config_ = config; }
  void preloadRewardVideoAd(bool, std::shared_ptr<TovarGames::ad::AdLoadListener>, bool) override {
    calls.push_back({"preloadReward", "", nullptr});
    if (throwOnPreload) throw std::runtime_error("preload failed");
  }
  void preloadInterstitialAd(int, int, bool, std::shared_ptr<TovarGames::ad::AdLoadListener>, bool) override {
    calls.push_back({"preloadInterstitial", "", nullptr});
    if (throwOnPreload) throw std::runtime_error("preload failed");
  }
  void hideBanner() override { calls.push_back({"hideBanner", "", nullptr}); }
  void showBannerAd(int, int, bool, std::shared_ptr<TovarGames::ad::AdShowListener> l) override {
    calls.push_back({"showBanner", "", std::move(l)});
  }
  void showInterstitialAd(std::shared_ptr<TovarGames::ad::AdShowListener> l, const std::string& position) override {
    calls.push_back({"showInterstitial", position, std::move(l)});
  }
  void showRewardVideo(std::shared_ptr<TovarGames::ad::AdShowListener> l, const std::string& position) override {
    calls.push_back({"showReward", position, std::move(l)});
  }
  bool canShowRewardAd() override {
    calls.push_back({"canShowReward", "", nullptr});
    return Next(rewardAnswers, rewardReady);
  }
  bool canShowInterstitialAd() override {
    calls.push_back({"canShowInterstitial", "", nullptr});
    return Next(interstitialAnswers, interstitialReady);
  }
  void showNative(float, float, float, float, const std::string&) override {
    calls.push_back({"showNative", "", nullptr});
  }
  void hideNative() override { calls.push_back({"hideNative", "", nullptr}); }
  void showSplash() override { calls.push_back({"showSplash", "", nullptr}); }
  const AdConfig* getConfig() const override { return &config_; }

 private:
  static bool Next(std::deque<bool>& answers, bool otherwise) {
    if (answers.empty()) return otherwise;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
  AdConfig config_;
};

inline AdConfig Serving(const std::string& adID, bool reward, bool interstitial, bool banner = false) {
  AdConfig c;
  c.adID = adID;
  c.enableReward = reward;
  c.enableInterstitial = interstitial;
  c.enableBanner = banner;
  c.rewardID = adID + "-reward";
  c.interstitialID = adID + "-interstitial";
  return c;
}

inline std::shared_ptr<TovarGames::Config::DefaultGameConfig> GameConfigWith(
    const std::function<void(TovarGames::Config::DefaultGameConfig&)>& edit = {}) {
  auto config = std::make_shared<TovarGames::Config::DefaultGameConfig>();
  if (edit) edit(*config);
  return config;
}

class AdsTest : public ::testing::Test {
 protected:
  AdsTest() { Restart(); }

  void Restart(testing_support::HeadlessOptions options = {}) {
    game_.reset();
    game_ = std::make_unique<testing_support::HeadlessGame>(options);
    tracker_ = std::make_shared<testing_support::RecordingTracker>();
    TovarGames::Tracking::DataTrackingManager::Instance()->RegisterTracker(tracker_);
  }

  TovarGames::ad::AdManager* ads() { return TovarGames::ad::AdManager::Instance(); }

  // A chain of fakes installed as InitAd installs the one it builds.
  std::vector<std::shared_ptr<FakeAdapter>> Install(const std::vector<AdConfig>& configs,
                                                    std::shared_ptr<TovarGames::Config::DefaultGameConfig> config) {
    auto chain = std::make_shared<TovarGames::ad::CompositeAdAdapter>();
    std::vector<std::shared_ptr<FakeAdapter>> fakes;
    for (const AdConfig& c : configs) {
      fakes.push_back(std::make_shared<FakeAdapter>(c));
      chain->_adAdapters.push_back(fakes.back());
    }
    ads()->gameConfig = std::move(config);
    ads()->adAdapterInstance = chain;
    return fakes;
  }

  // Index of the first log line that is text, -1 when none.
  int LineIndex(const std::string& text) const {
    const std::vector<std::string> all = logs_.All();
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i] == text) return static_cast<int>(i);
    return -1;
  }

  std::unique_ptr<testing_support::HeadlessGame> game_;
  std::shared_ptr<testing_support::RecordingTracker> tracker_;
  testing_support::LogRecorder logs_;
};

// Records the listener calls it receives.
struct ListenerCall {
  std::string what;
  std::string codeID;
  bool mainThread = false;
  bool duringCall = false;
};

class ListenerLog {
 public:
  ListenerLog() : main_(std::this_thread::get_id()) {}

  std::shared_ptr<TovarGames::ad::AdShowListener> Show() {
    auto l = std::make_shared<TovarGames::ad::AdShowListener>();
    l->onAdShowListener = [this](const std::string& id) { Add("onAdShow", id); };
    l->onCloseListener = [this](const std::string& id) { Add("onClose", id); };
    l->onDissmissListener = [this](const std::string& id) { Add("onDissmiss", id); };
    l->onErrorListener = [this](const std::string& id, const std::string& m) { Add("onError", id + " " + m); };
    l->onAdClickedListener = [this](const std::string& id) { Add("onAdClicked", id); };
    return l;
  }
  std::shared_ptr<TovarGames::ad::AdLoadListener> Load() {
    auto l = std::make_shared<TovarGames::ad::AdLoadListener>();
    l->onErrorListener = [this](const std::string& id, const std::string& m) { Add("loadError", id + " " + m); };
    return l;
  }
  // Marks the calls that happen while fn runs.
  void During(const std::function<void()>& fn) {
    inside_ = true;
    fn();
    inside_ = false;
  }
  std::vector<ListenerCall> Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  std::vector<std::string> Whats() const {
    std::vector<std::string> out;
    for (const ListenerCall& c : Calls()) out.push_back(c.what);
    return out;
  }

 private:
  void Add(const char* what, const std::string& id) {
    const bool main = std::this_thread::get_id() == main_;
    std::lock_guard lock(mutex_);
    calls_.push_back({what, id, main, main && inside_});
  }
  std::thread::id main_;
  std::atomic<bool> inside_{false};
  mutable std::mutex mutex_;
  std::vector<ListenerCall> calls_;
};

}  // namespace ads_test
