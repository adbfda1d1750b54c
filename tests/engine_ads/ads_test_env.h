// Shared pieces of the ad network suites.
//
//   engine_ads_test::Notice               one SDK notification: what, unit, code, thread, frame
//   engine_ads_test::NoticeLog            subscribes to both kinds; Whats(), Count(what), Wait(what)
//   engine_ads_test::StartNetwork(game, settings)   test settings, SDK key, initialised
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/desktop_ad_network.h"
#include "engine/core/runtime.h"
#include "support/ad_driver.h"
#include "support/engine_fixture.h"

namespace engine_ads_test {

// Records what an ad network reports, and from which thread, so that the suites can compare whole
// sequences afterwards. NoticeLog subscribes to both full-screen formats and turns each callback
// into one Notice under a lock, because load answers arrive on the network's thread while display
// notices come on the main one. Readers work on copies of the list. StartNetwork brings a network
// to the state in which it accepts loads.
struct Notice {
  std::string what;  // "loaded", "loadFailed", "displayFailed", "displayed", "clicked", "hidden", "reward"
  engine::AdFormat format = engine::AdFormat::Rewarded;
  std::string unit;
  int code = 0;
  bool mainThread = false;
  int frame = -1;  // frame count when delivered on the main thread
};

class NoticeLog {
 public:
  // Must be constructed on the main thread, since the constructing thread is the one later notices
  // are compared with. The callbacks keep a pointer to this object, so it has to stay at its
  // address while subscribed.
  explicit NoticeLog(engine::MediationSdk& sdk) : main_(std::this_thread::get_id()) {
    for (engine::AdFormat format : {engine::AdFormat::Rewarded, engine::AdFormat::Interstitial}) {
      engine::AdCallbacks c;
      c.onLoaded = [this, format](const std::string& u) { Add("loaded", format, u, 0); };
      c.onLoadFailed = [this, format](const std::string& u, int code) { Add("loadFailed", format, u, code); };
      c.onDisplayFailed = [this, format](const std::string& u, int code) { Add("displayFailed", format, u, code); };
      c.onDisplayed = [this, format](const std::string& u) { Add("displayed", format, u, 0); };
      c.onClicked = [this, format](const std::string& u) { Add("clicked", format, u, 0); };
      c.onHidden = [this, format](const std::string& u) { Add("hidden", format, u, 0); };
      c.onReceivedReward = [this, format](const std::string& u, const engine::AdReward&) {
        Add("reward", format, u, 0);
      };
      subscriptions_.push_back(sdk.Subscribe(format, std::move(c)));
    }
  }

  std::vector<Notice> All() const {
    std::lock_guard lock(mutex_);
    return notices_;
  }
  std::vector<std::string> Whats() const {
    std::vector<std::string> out;
    // All() locks, copies and unlocks before the loop starts; holding the lock around it would
    // deadlock, as the mutex is not recursive.
    for (const Notice& n : All()) out.push_back(n.what);
    return out;
  }
  int Count(const std::string& what) const {
    int n = 0;
    for (const Notice& notice : All()) n += notice.what == what ? 1 : 0;
    return n;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    notices_.clear();
  }
  // Dropping the handles ends delivery, but notices already recorded stay readable.
  void Unsubscribe() { subscriptions_.clear(); }

 private:
  void Add(const char* what, engine::AdFormat format, const std::string& unit, int code) {
    // The frame count is read on the main thread alone; a notice from another thread, or without a
    // runtime, gets -1.
    const bool main = std::this_thread::get_id() == main_;
    const engine::Runtime* runtime = engine::Runtime::Current();
    std::lock_guard lock(mutex_);
    notices_.push_back({what, format, unit, code, main, main && runtime ? runtime->frameCount : -1});
  }

  std::thread::id main_;
  mutable std::mutex mutex_;
  std::vector<Notice> notices_;
  // Declared last and so destroyed first: callbacks stop before the list and mutex they write to
  // go away.
  std::vector<engine::AdSubscription> subscriptions_;
};

// The order matters: InitializeSdk refuses to start without a key, so the key has to be set before
// it.
inline void StartNetwork(engine::DesktopAdNetwork& ads, const engine::AdNetworkSettings& settings) {
  ads.SetSettings(settings);
  ads.SetSdkKey("test-sdk-key");
  ads.InitializeSdk();
}

}  // namespace engine_ads_test
