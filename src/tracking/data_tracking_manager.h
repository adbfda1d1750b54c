// TovarGames::Tracking::DataTrackingManager: the analytics hub. Fans each event out to the
// registered trackers (the own tracker, TovarDataTracker) and to the outside analytics SDKs
// (engine::analytics::AnalyticsSdks::Current(); none in a run without them).
//
//   DataTrackingManager::Instance()           found or created on "DataTrackingManager";
//                                             survives scene loads
//   Init(appConfig)                           once per launch: TalkingData started (log on, the
//                                             localized talkingDataKey, the channel, resumed,
//                                             exception reports on), "EnterGame" with
//                                             "ScreenWidth" / "ScreenHeight", the own base event
//                                             "Base_StartGame", AppsFlyer (appFlyersKey),
//                                             RangersAppLog through the host class
//                                             "cn.tovar.plugin.RangersAppLogPlugin"
//                                             (RangersAppLogId), Adjust on the object "Adjust"
//                                             (adjustKey; "Adjust start"); a second Init is refused
//   RegisterTracker(tracker)                  one tracker per concrete type; a second is refused
//                                             ("Tracker [T] has been registered!"); trackers may
//                                             register before Init and stay for the process
//   trackEvent(name[, parameters[, atadInfoParameters]])   logged "+++++++++++++++++++++trackEvent:"
//                                             + name + ", jsonParams:" + the parameters' JSON;
//                                             every tracker in registration order with the
//                                             stored user label; then TalkingData (by id without
//                                             parameters, else with label and parameters), Adjust
//                                             (token = name, parameters as partner parameters),
//                                             AppsFlyer once InitAppsFlyer ran. Before Init too:
//                                             the SDKs drop what comes before their start.
//   userSet(parameters), login(), trackLevel(type, level)  every tracker
//   trackingLogin(), trackingRegister()       the Adjust events "login" / "register" when an
//                                             account exists (GameUtils::GetAccount)
//   trackingIOManualInit()                    TrackingIO started when AppConfig's
//                                             trackingIOManualInit is set ("TrackingIO manual init!")
//   InitAppsFlyer(appFlyersKey)               dev key, applicationID, start with the callback
//                                             object "AppsFlyerTrackerCallbacks"
//   NativeTrackEvent(json), IOSNativeTrackEvent(json)   the host's event messages (also as host
//                                             messages to this object, engine/host/host_messages.h):
//                                             {"eventName", "parameters": {..}, "atadInfoParameters": {..}}
//                                             or, from an iOS host, {"eventName", "position",
//                                             "callbackInfo"}; see NativeTrackEvent below
//   Focus gained / lost: the own base events "Base_Reception" / "Base_Backstage".
//   Destroyed: TalkingData marked paused, "onDestroy" logged.
// Quirks kept: "EnterGame" is reported before AppsFlyer starts, so AppsFlyer never sees it; the
// parameters of a native message are always a map (empty when absent or not an object), so
// TalkingData gets them with the label.
// Privacy: no device id is logged unless DebugManager's DEBUG is set, and none is handed to an
// outside SDK (the Adjust account events carry no account id). Nothing here throws: a tracker's or
// an SDK's failure is logged as an error.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/singleton_component.h"
#include "engine/host/host_messages.h"
#include "tracking/data_tracker.h"

namespace TovarGames::Config {
class AppConfig;
}

namespace TovarGames::Tracking {

class DataTrackingManager : public TovarGames::Singleton::SingletonComponent<DataTrackingManager>,
                            public engine::HostMessageReceiver {
 public:
  static constexpr const char* kAppsFlyerCallbackObject = "AppsFlyerTrackerCallbacks";
  static constexpr const char* kRangersAppLogPlugin = "cn.tovar.plugin.RangersAppLogPlugin";
  static constexpr const char* kRangersAppLogChannel = "default";
  static constexpr const char* kAdjustObject = "Adjust";
  // A native event message longer or deeper than this is refused unread.
  static constexpr std::size_t kMaxNativeMessageBytes = 16 * 1024;
  static constexpr int kMaxNativeMessageDepth = 8;

  TovarGames::Config::AppConfig* appConfig = nullptr;
  std::string _appFlyersKey;

  void Init(TovarGames::Config::AppConfig& config);
  void RegisterTracker(std::shared_ptr<DataTracker> dataTracker);
  void trackEvent(const std::string& eventName, const std::optional<TrackParameters>& parameters = std::nullopt,
                  const std::optional<TrackParameters>& atadInfoParameters = std::nullopt);
  void userSet(const TrackParameters& parameters);
  void login();
  void trackLevel(const std::string& type, const std::string& level);
  void trackingLogin();
  void trackingRegister();
  void trackingIOManualInit();
  void InitAppsFlyer(const std::string& appFlyersKey);

  // Empty text: ignored. Not JSON (or over the bounds), not an object, or an "eventName" that
  // is missing, empty or not a string: logged ("JavaTrackEvent Error" / "IOSrackEvent Error" for
  // what cannot be read) and dropped. Members become parameters with MemberText (a string as it
  // is, anything else as its JSON text).
  void NativeTrackEvent(const std::string& jsonData);
  void IOSNativeTrackEvent(const std::string& jsonData);

  bool OnHostMessage(const std::string& method, const std::string& text) override;
  void OnApplicationFocus(bool focused) override;

  std::size_t trackerCount() const { return _dataTrackers.size(); }

 protected:
  void OnDestroying() override;

 private:
  template <class F>
  void ForEachTracker(F&& fn);
  void TrackAccountEvent(const std::string& token, const std::string& what);

  std::vector<std::pair<std::type_index, std::shared_ptr<DataTracker>>> _dataTrackers;
};

}  // namespace TovarGames::Tracking
