/*
 * Takes game events and passes them to the registered trackers first, then to the outside
 * analytics SDKs when these exist. Init stores the configuration and starts the SDKs in a fixed
 * order, reporting the first events on the way. Host messages are parsed into a name and two
 * parameter maps and then take the same trackEvent path as the game's own events. Calls into
 * trackers and SDKs run inside guards, so an exception there is logged and does not reach the
 * game. Base events go straight to TovarDataTracker and bypass the other receivers.
 */
#include "tracking/data_tracking_manager.h"

#include <exception>
#include <typeinfo>

#include "config/app_config.h"
#include "core/debug_manager.h"
#include "engine/analytics/adjust_behaviour.h"
#include "engine/analytics/analytics_sdks.h"
#include "engine/core/guarded_call.h"
#include "engine/core/runtime.h"
#include "engine/host/host_bridge.h"
#include "engine/log/log.h"
#include "platform/game_utils.h"
#include "tracking/tovar_data_tracker.h"
#include "tracking/track_json.h"

namespace TovarGames::Tracking {
namespace {

using engine::analytics::AnalyticsSdks;
using TovarGames::Utils::GameUtils;

constexpr const char* kAndroidMessage = "NativeTrackEvent";
constexpr const char* kIOSMessage = "IOSNativeTrackEvent";

// Logs what escapes fn as an error naming the step; answers whether fn ran to its end.
template <class F>
bool Guarded(const std::string& step, F&& fn) {
  // The handler gets a null pointer when what was thrown is not a std::exception, hence the fixed
  // text in that case.
  return engine::GuardedCall(std::forward<F>(fn), [&](const std::exception* e) {
    engine::Log::Error("DataTrackingManager: " + step + " failed: " + (e ? e->what() : "unknown exception"));
  });
}

// An id as the log may show it: only while the debug switch is on.
std::string Private(const std::string& id) {
  // With the switch off, an id of 36 characters is logged as "(36 characters, hidden)", which
  // still shows whether an id was there at all.
  return DebugManager::Instance()->DEBUG ? id : "(" + std::to_string(id.size()) + " characters, hidden)";
}

struct NativeEvent {
  std::string eventName;
  TrackParameters parameters;
  TrackParameters atadInfoParameters;
};

// Every member of obj[key] when it is an object, as parameter texts; nothing otherwise.
TrackParameters MembersOf(const nlohmann::json& obj, const char* key) {
  TrackParameters out;
  const auto it = obj.find(key);
  if (it == obj.end() || !it->is_object()) return out;
  // Values become text whatever their JSON type: {"a": 1, "b": "x"} gives a = "1" and b = "x". A
  // nested object stays one parameter holding its JSON text.
  for (const auto& [name, value] : it->items()) out[name] = TrackJson::MemberText(value);
  return out;
}

// The host's event message, either variant; nullopt (logged) when it cannot be used.
std::optional<NativeEvent> ReadNativeMessage(const std::string& jsonData, bool ios) {
  const std::string variant = ios ? "IOSrackEvent" : "JavaTrackEvent";
  const std::string failure = variant + " Error";
  // The size and depth bounds, 16384 bytes and 8 levels, apply to the host's text before any
  // member is looked at.
  const engine::JsonParse parsed = engine::ParseBoundedJson(jsonData, DataTrackingManager::kMaxNativeMessageBytes,
                                                             DataTrackingManager::kMaxNativeMessageDepth);
  if (!parsed.ok() || !parsed.value.is_object()) {
    engine::Log::Error(failure + ": " + (parsed.ok() ? "not a JSON object" : parsed.error));
    return std::nullopt;
  }
  const nlohmann::json* message = &parsed.value;
  const auto name = message->find("eventName");
  // A message without a name is only a warning, while a name of the wrong kind below is an error;
  // both end in nullopt, so neither is tracked.
  if (name == message->end()) {
    engine::Log::Warning(variant + ": the message has no \"eventName\"; nothing is tracked");
    return std::nullopt;
  }
  // The type test has to come first, because get<std::string>() throws on a value that is not a
  // string and this function runs outside any guard.
  if (!name->is_string() || name->get<std::string>().empty()) {
    engine::Log::Error(failure + ": \"eventName\" is not a name but " + engine::LogExcerpt(TrackJson::Write(*name), TrackJson::kLoggedBytes));
    return std::nullopt;
  }
  NativeEvent event{name->get<std::string>(), {}, {}};
  // The two variants differ only in where the parameters sit: Android sends two nested objects,
  // iOS sends single members at the top level that are put into the same two maps.
  if (!ios) {
    event.parameters = MembersOf(*message, "parameters");
    event.atadInfoParameters = MembersOf(*message, "atadInfoParameters");
    return event;
  }
  // A JSON null counts as absent here. Without that test it would be sent on as a parameter text;
  // a position of 3 is sent as "3".
  if (const auto position = message->find("position"); position != message->end() && !position->is_null())
    event.parameters["position"] = TrackJson::MemberText(*position);
  // The callback information stays one text under AtadInfoKey, the key under which
  // TovarDataTracker::track looks it up and parses it.
  if (const auto info = message->find(TovarDataTracker::AtadInfoKey); info != message->end() && !info->is_null())
    event.atadInfoParameters[TovarDataTracker::AtadInfoKey] = TrackJson::MemberText(*info);
  return event;
}

}  // namespace

template <class F>
void DataTrackingManager::ForEachTracker(F&& fn) {
  // A copy: a tracker may register another while being called.
  const auto trackers = _dataTrackers;
  // The copied shared pointers also keep each tracker alive during the loop. One registered
  // meanwhile gets its first call with the next event.
  for (const auto& entry : trackers) {
    const std::shared_ptr<DataTracker>& tracker = entry.second;
    // The guard is inside the loop, so a tracker that throws does not keep the event from those
    // after it.
    engine::GuardedCall([&] { fn(*tracker); }, [&](const std::exception* e) {
      engine::Log::Error("Tracker [" + engine::DemangledTypeName(typeid(*tracker)) + "] failed" +
                         (e ? std::string(": ") + e->what() : ""));
    });
  }
}

void DataTrackingManager::Init(TovarGames::Config::AppConfig& config) {
  // appConfig doubles as the mark that Init has run, so setting it from elsewhere would make Init
  // refuse to start.
  if (appConfig) {
    engine::Log::Warning("DataTrackingManager.Init: already started; ignored");
    return;
  }
  // Only the address is kept, so config must outlive its use here. It has to be set before
  // InitAppsFlyer, which reads applicationID through it.
  appConfig = &config;
  AnalyticsSdks* sdks = AnalyticsSdks::Current();
  if (sdks) {
    Guarded("TalkingData start", [&] {
      const TovarGames::Config::LocalizedConfig* localized = config.GetLocalizedConfig();
      engine::analytics::TalkingData& talkingData = sdks->talkingData();
      talkingData.SetLogEnabled(true);
      talkingData.Start(localized ? localized->talkingDataKey : "", config.GetChannelID());
      talkingData.OnResume();
      talkingData.SetExceptionReportEnabled(true);
    });
  }
  // Sent after the TalkingData start, since the SDKs drop events that come before their own start.
  trackEvent("EnterGame", TrackParameters{{"ScreenWidth", std::to_string(engine::Screen::width())},
                                          {"ScreenHeight", std::to_string(engine::Screen::height())}});
  TovarDataTracker::trackBase("Base_StartGame");
  // An empty key or id in the configuration leaves that SDK unstarted; the same test guards the
  // RangersAppLog and Adjust steps.
  if (!config.appFlyersKey.empty()) InitAppsFlyer(config.appFlyersKey);
  if (!config.RangersAppLogId.empty()) {
    Guarded("RangersAppLog start", [&] {
      // Require is called inside the guard, so a failure to get the bridge is logged like a failed
      // call and Init goes on to Adjust.
      engine::HostBridge& host = engine::HostBridge::Require();
      host.CallStatic(kRangersAppLogPlugin, "Init", {config.RangersAppLogId, std::string(kRangersAppLogChannel)});
      host.CallStatic(kRangersAppLogPlugin, "setEnableLog", {std::string("true")});
      host.CallStatic(kRangersAppLogPlugin, "setEnablePlay", {std::string("true")});
    });
  }
  if (!config.adjustKey.empty() && sdks) {
    Guarded("Adjust start", [&] {
      // An object of this name that already exists is reused as it is; the behaviour is added only
      // to one created here.
      if (!engine::Find(kAdjustObject))
        engine::CreateObject(kAdjustObject)->AddComponent<engine::analytics::AdjustBehaviour>();
      engine::analytics::AdjustConfig adjust;
      adjust.appToken = config.adjustKey;
      adjust.environment = engine::analytics::AdjustEnvironment::Production;
      adjust.logLevel = engine::analytics::AdjustLogLevel::Debug;
      adjust.logDelegate = [](const std::string& line) { engine::Log::Info(line); };
      sdks->adjust().Start(adjust);
      engine::Log::Info("Adjust start");
    });
  }
}

void DataTrackingManager::RegisterTracker(std::shared_ptr<DataTracker> dataTracker) {
  if (!dataTracker) return;
  // typeid on the dereferenced pointer gives the concrete class, not DataTracker, so different
  // tracker classes can stand side by side.
  const std::type_index type(typeid(*dataTracker));
  for (const auto& entry : _dataTrackers) {
    if (entry.first == type) {
      engine::Log::Error("Tracker [" + engine::DemangledTypeName(typeid(*dataTracker)) + "] has been registered!");
      return;
    }
  }
  _dataTrackers.emplace_back(type, std::move(dataTracker));
}

void DataTrackingManager::trackEvent(const std::string& eventName, const std::optional<TrackParameters>& parameters,
                                     const std::optional<TrackParameters>& atadInfoParameters) {
  // This text serves the log only; receivers get the map itself, or its absence.
  const std::string json = parameters ? GameUtils::DictionaryToJson(*parameters) : "";
  engine::Log::Info("+++++++++++++++++++++trackEvent:" + engine::LogExcerpt(eventName, TrackJson::kLoggedBytes) +
                    ", jsonParams:" + engine::LogExcerpt(json, TrackJson::kLoggedBytes));
  // Read once per event, so the trackers and TalkingData see the same label even if a tracker
  // changes the stored one.
  const std::string label = GameUtils::GetUserLabel();
  ForEachTracker([&](DataTracker& tracker) { tracker.trackEvent(eventName, label, parameters, atadInfoParameters); });

  AnalyticsSdks* sdks = AnalyticsSdks::Current();
  if (!sdks) return;
  // One guard spans all the SDK calls: an exception from one skips those after it for this event,
  // while the trackers have already been served.
  Guarded("trackEvent " + engine::LogExcerpt(eventName, TrackJson::kLoggedBytes), [&] {
    if (parameters) sdks->talkingData().OnEvent(eventName, label, *parameters);
    else sdks->talkingData().OnEvent(eventName);

    engine::analytics::AdjustEvent adjustEvent(eventName);
    if (parameters)
      for (const auto& [key, value] : *parameters) adjustEvent.AddPartnerParameter(key, value);
    engine::Log::Info("Adjust track enent" + engine::LogExcerpt(eventName, TrackJson::kLoggedBytes));
    sdks->adjust().TrackEvent(adjustEvent);

    // A non-empty key marks that InitAppsFlyer got to its end. Absent parameters are sent as an
    // empty map.
    if (!_appFlyersKey.empty()) sdks->appsFlyer().SendRichEvent(eventName, parameters.value_or(TrackParameters{}));
  });
}

void DataTrackingManager::userSet(const TrackParameters& parameters) {
  // Trackers take user properties as JSON text, so the map is converted once and shared. Unlike
  // trackEvent, nothing goes to the SDKs.
  const std::string json = GameUtils::DictionaryToJson(parameters);
  engine::Log::Info("+++++++++++++++++++++userSet, jsonParams:" + engine::LogExcerpt(json, TrackJson::kLoggedBytes));
  ForEachTracker([&](DataTracker& tracker) { tracker.userSet(json); });
}

void DataTrackingManager::login() {
  ForEachTracker([](DataTracker& tracker) {
    // Logged once for each tracker called, so with no tracker registered the line does not appear.
    engine::Log::Info("+++++++++++++++++++++login");
    tracker.login();
  });
}

void DataTrackingManager::trackLevel(const std::string& type, const std::string& level) {
  ForEachTracker([&](DataTracker& tracker) { tracker.trackLevel(type, level); });
}

void DataTrackingManager::TrackAccountEvent(const std::string& token, const std::string& what) {
  // The guard also covers reading the account, so a failure there is logged under the token and
  // the caller carries on.
  Guarded("tracking " + token, [&] {
    const std::string account = GameUtils::GetAccount();
    engine::Log::Info("tracking " + what + ":" + Private(account));
    // The account is the device id when the host gives one: it stays with the report server.
    if (!account.empty())
      if (AnalyticsSdks* sdks = AnalyticsSdks::Current()) sdks->adjust().TrackEvent(engine::analytics::AdjustEvent(token));
    engine::Log::Info("Adjust track " + token);
  });
}

void DataTrackingManager::trackingLogin() { TrackAccountEvent("login", "login"); }

void DataTrackingManager::trackingRegister() { TrackAccountEvent("register", "Register"); }

void DataTrackingManager::trackingIOManualInit() {
  TovarGames::Config::AppConfig* config = TovarGames::Config::AppConfig::Instance();
  // Does nothing before an AppConfig instance exists or when its switch is off. It uses that
  // instance, not the appConfig stored by Init.
  if (!config || !config->trackingIOManualInit) return;
  engine::Log::Info("TrackingIO manual init!");
  Guarded("TrackingIO start", [&] {
    if (AnalyticsSdks* sdks = AnalyticsSdks::Current()) sdks->trackingIO().Init(config->trackingIOKey, config->GetChannelID());
  });
}

void DataTrackingManager::InitAppsFlyer(const std::string& appFlyersKey) {
  AnalyticsSdks* sdks = AnalyticsSdks::Current();
  Guarded("AppsFlyer start", [&] {
    if (sdks) {
      sdks->appsFlyer().SetDevKey(appFlyersKey);
      sdks->appsFlyer().SetAppId(appConfig ? appConfig->applicationID : "");
      sdks->appsFlyer().Start(appFlyersKey, kAppsFlyerCallbackObject);
    }
    // Set last, so that an exception during the start leaves the key empty and trackEvent keeps
    // skipping AppsFlyer. Without SDKs the key is still stored.
    _appFlyersKey = appFlyersKey;
  });
}

void DataTrackingManager::NativeTrackEvent(const std::string& jsonData) {
  if (jsonData.empty()) return;
  if (std::optional<NativeEvent> event = ReadNativeMessage(jsonData, false))
    trackEvent(event->eventName, event->parameters, event->atadInfoParameters);
}

void DataTrackingManager::IOSNativeTrackEvent(const std::string& jsonData) {
  if (jsonData.empty()) return;
  if (std::optional<NativeEvent> event = ReadNativeMessage(jsonData, true))
    trackEvent(event->eventName, event->parameters, event->atadInfoParameters);
}

bool DataTrackingManager::OnHostMessage(const std::string& method, const std::string& text) {
  // The method name picks the message layout. False tells the caller that this object does not
  // handle the method; true means it was recognised, even if the message itself was dropped.
  if (method == kAndroidMessage) NativeTrackEvent(text);
  else if (method == kIOSMessage) IOSNativeTrackEvent(text);
  else return false;
  return true;
}

void DataTrackingManager::OnApplicationFocus(bool focused) {
  // Calls the own tracker directly, so focus changes reach neither the other trackers nor the
  // SDKs.
  TovarDataTracker::trackBase(focused ? "Base_Reception" : "Base_Backstage");
}

void DataTrackingManager::OnDestroying() {
  if (instance != this) return;  // a second hub being removed
  if (AnalyticsSdks* sdks = AnalyticsSdks::Current()) Guarded("TalkingData pause", [&] { sdks->talkingData().OnPause(); });
  engine::Log::Info("onDestroy");
}

}  // namespace TovarGames::Tracking
