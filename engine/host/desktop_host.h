// engine/host/desktop_host: the mobile host application, served on the desktop.
//
// Registers the host classes with a HostBridge and answers them from the host settings
// (host_settings.h), keeps the local-notification schedule, shows the rating prompt as an
// in-game dialog and tells the registered state listener when the window regains focus.
//
//   engine::DesktopHost host(runtime, {.dataDir = dir, .clock = fn});   the last one made is Current()
//
// Host classes and methods (arguments and results are text):
//   "cn.tovar.plugin.GamePlugin"           static getAndroidMetaData(key) -> meta-data value or ""
//                                          getInstance -> GetLanguage() -> language tag
//   "cn.tovar.game.android.WebViewPlugin"  getInstance -> ShowComment() (rating dialog),
//                                          openWebView(url, title)
//   "cn.tovar.game.android.MyApplication"  static setStateListener(listener): a HostProxy of
//                                          "cn.tovar.game.android.ApplicationStateListener";
//                                          its "onForeground" is called on focus regain
//   the current activity                   GetOAID(), getSecureString(name) ("android_id"),
//                                          getDeviceId() (telephony)
// Language tag: the setting "language", else the environment (host_language.h).
// Clock: options.clock, else the setting "clockStart" running on from launch, else the system clock.
//
//   engine::PrintNotificationSchedule(dataDir, out)   `kestrel --notifications`: the schedule kept in
//                                                      dataDir ("" = the application's data folder) at
//                                                      the host clock's time; 0, or 1 when unreadable
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/host/host_bridge.h"
#include "engine/host/host_settings.h"
#include "engine/host/local_notifications.h"
#include "engine/host/rating_dialog.h"

namespace engine {

class Runtime;
class HostFocusWatcher;

struct DesktopHostOptions {
  std::string dataDir;                     // "" = the application's data folder
  LocalNotificationService::Clock clock;   // "" = from the settings or the system clock
};

class DesktopHost {
 public:
  static constexpr const char* kGamePlugin = "cn.tovar.plugin.GamePlugin";
  static constexpr const char* kWebViewPlugin = "cn.tovar.game.android.WebViewPlugin";
  static constexpr const char* kApplication = "cn.tovar.game.android.MyApplication";
  static constexpr const char* kStateListener = "cn.tovar.game.android.ApplicationStateListener";
  static constexpr const char* kActivity = "kestrel.host.DesktopActivity";

  explicit DesktopHost(Runtime& runtime, DesktopHostOptions options = {});
  ~DesktopHost();
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  static DesktopHost* Current();

  HostBridge& bridge() { return bridge_; }
  HostSettings& settings() { return settings_; }
  void SaveSettings() const;                 // writes settings() to the settings file
  const std::string& settingsPath() const { return settingsPath_; }
  LocalNotificationService& notifications() { return *notifications_; }
  RatingDialog& ratingDialog() { return ratingDialog_; }

  std::string LanguageTag() const;
  WallTime Now() const;
  const std::shared_ptr<HostProxy>& stateListener() const { return stateListener_; }
  void NotifyForeground();                   // calls the state listener's onForeground
  void OpenWebPage(const std::string& url, const std::string& title);
  const std::vector<std::string>& openedPages() const { return openedPages_; }

 private:
  void RegisterClasses();
  void OnRatingAnswer(RatingAnswer answer);

  Runtime& runtime_;
  std::string settingsPath_;
  HostSettings settings_;
  LocalNotificationService::Clock clock_;
  HostBridge bridge_;
  std::unique_ptr<LocalNotificationService> notifications_;
  RatingDialog ratingDialog_;
  std::shared_ptr<HostProxy> stateListener_;
  std::vector<std::string> openedPages_;
  Ref<HostFocusWatcher> watcher_;
};

int PrintNotificationSchedule(const std::string& dataDir, std::ostream& out);

}  // namespace engine
