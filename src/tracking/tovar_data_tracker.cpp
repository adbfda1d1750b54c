/*
 * Turns events and logins into JSON records and hands them to the report server's sender.
 * DoSomething takes a snapshot of device and app facts and registers the tracker with the hub,
 * which then calls trackEvent and login. Sending depends on two things: IsRegister, which follows
 * the life of the instance, and the published remote configuration, which has separate switches
 * for ordinary and base events. Events that arrive while these are closed are dropped, not queued.
 */
#include "tracking/tovar_data_tracker.h"

#include <algorithm>
#include <memory>

#include "config/app_config.h"
#include "config/game_config_helper.h"
#include "core/debug_manager.h"
#include "engine/app/app_info.h"
#include "engine/log/log.h"
#include "engine/store/player_prefs.h"
#include "platform/device_utils.h"
#include "platform/game_plugin.h"
#include "platform/game_utils.h"
#include "reward/net/http_report.h"
#include "tracking/data_tracking_manager.h"
#include "tracking/track_json.h"

namespace TovarGames::Tracking {
namespace {

using TovarGames::Config::GameConfigHelper;
using TovarGames::Config::IGameConfig;
using TovarGames::Utils::GameUtils;

// The published remote configuration when it lets this kind of event out; nullptr otherwise.
std::shared_ptr<IGameConfig> Allowing(bool base) {
  // Before a configuration is published the answer is nullptr, the same as a closed switch. The
  // returned pointer keeps the configuration alive while the caller reads more from it.
  std::shared_ptr<IGameConfig> config = GameConfigHelper::Published();
  if (!config) return nullptr;
  return (base ? config->shouldOpenDataTrackerBase() : config->shouldOpenDataTracker()) ? config : nullptr;
}

bool Has(const OrderedParameters& parameters, const std::string& key) {
  return std::any_of(parameters.begin(), parameters.end(), [&](const auto& entry) { return entry.first == key; });
}

// Members of the ad network's callback information that the event does not carry yet.
void CopyAtadInfo(const std::string& callbackInfo, const IGameConfig& config, OrderedParameters& extend) {
  const engine::JsonParse parsed =
      engine::ParseBoundedJson(callbackInfo, TovarDataTracker::kMaxAtadInfoBytes, TovarDataTracker::kMaxAtadInfoDepth);
  // Information that cannot be read is logged and left out; the event itself is still sent with
  // its own parameters.
  if (!parsed.ok() || !parsed.value.is_object()) {
    engine::Log::Error("Error:" + (parsed.ok() ? std::string("the callback information is not a JSON object") : parsed.error));
    return;
  }
  const nlohmann::json* info = &parsed.value;
  auto copy = [&](const std::string& name) {
    const auto member = info->find(name);
    // The first value wins: a name the event already has keeps the event's value, and a name found
    // in both lists below is added once.
    if (member != info->end() && !Has(extend, name)) extend.emplace_back(name, TrackJson::MemberText(*member));
  };
  for (const std::string& name : TovarDataTracker::defaultAtadInfoParameters) copy(name);
  for (const std::string& name : config.getAtadInfoParameters()) copy(name);
}

std::string Stored(const std::string& key) { return engine::PlayerPrefs::GetString(key, ""); }

}  // namespace

void TovarDataTracker::FillUserInfo() {
  using TovarGames::Utils::DeviceUtils;
  using TovarGames::Utils::GamePlugin;
  const TovarGames::Config::AppConfig* appConfig = TovarGames::Config::AppConfig::Instance();
  // A snapshot taken when this runs, so "internet" and "currentTimeMillis" do not follow later
  // changes. Without an AppConfig instance the channel is the one a default AppConfig carries.
  allUserInfo = {
      {"device", kDevice},
      {"deviceModel", engine::AppInfo::deviceModel()},
      {"operatingSystem", engine::AppInfo::operatingSystem()},
      {"version", engine::AppInfo::version()},
      {"deviceIdfa", DeviceUtils::getDeviceIdfa()},
      {"internet", engine::AppInfo::NetworkReachabilityName(engine::AppInfo::internetReachability())},
      {"currentTimeMillis", std::to_string(GameUtils::CurrentTimeMillis())},
      {"gamePackage", engine::AppInfo::identifier()},
      {"deviceUDID", DeviceUtils::getDeviceUDID()},
      {"channel", appConfig ? appConfig->channelID : TovarGames::Config::AppConfig().channelID},
      {"AndroidID", GamePlugin::GetAndroidID()},
      {"IMEI", GamePlugin::GetIMEI()},
      {"OAID", GamePlugin::GetOAID()},
  };
}

std::string TovarDataTracker::UserInfo(const std::string& key) {
  for (const auto& [name, value] : allUserInfo)
    if (name == key) return value;
  // An unknown key gives an empty text, as does every key before FillUserInfo has run, so records
  // sent earlier carry blank fields.
  return "";
}

void TovarDataTracker::DoSomething() {
  // Filled before registering, so the events the hub passes on find the device facts in place.
  FillUserInfo();
  TovarDataTracker* tracker = Instance();
  if (!tracker) return;
  // The pointer handed to the hub shares ownership with the tracker's existing owner but points at
  // its DataTracker part. The hub thus keeps the object in memory, and IsRegister tells whether it
  // may still send.
  if (DataTrackingManager* hub = DataTrackingManager::Instance())
    hub->RegisterTracker(std::shared_ptr<DataTracker>(tracker->shared_from_this(), tracker));
}

void TovarDataTracker::OnAwake() { IsRegister = true; }

void TovarDataTracker::OnDestroying() {
  // Removing a second instance must not silence the one in use.
  if (instance == this) IsRegister = false;
}

// The hub calls these on every tracker; this one sends nothing for them.
void TovarDataTracker::init(const std::string& /*parameters*/) {}
void TovarDataTracker::trackLevel(const std::string& /*type*/, const std::string& /*level*/) {}
void TovarDataTracker::userSet(const std::string& /*parameters*/) {}

void TovarDataTracker::Update() {
  // Retried on each Update until the configuration opens the ordinary switch, because the start
  // event would otherwise be dropped.
  if (IsTrackInit || !Allowing(false)) return;
  // Set before the call, so the start event is attempted once even if track returns early or
  // fails.
  IsTrackInit = true;
  track(kStartEvent, std::nullopt, std::nullopt, std::nullopt);
}

// Gives reports still under way a limited time to finish as the application quits.
void TovarDataTracker::OnApplicationQuit() { TovarGames::Net::EventReport::GetInstance()->FinishWithin(kQuitGraceSeconds); }

void TovarDataTracker::trackEvent(const std::string& eventName, const std::string& /*label*/,
                                  const std::optional<TrackParameters>& parameters,
                                  const std::optional<TrackParameters>& adparameters) {
  // The label is not used; the record takes the user type from the stored preferences instead.
  if (Allowing(false)) track(eventName, parameters, std::nullopt, adparameters);
}

void TovarDataTracker::trackBase(const std::string& eventName, const std::optional<TrackParameters>& parameters) {
  if (Allowing(true)) track(eventName, parameters, std::nullopt, std::nullopt);
}

TrackData TovarDataTracker::MakeTrackData(const std::string& eventName, OrderedParameters extendParams) {
  // The values are positional and must follow the order of TrackData's fields. The time is read
  // afresh for each event, not taken from the snapshot.
  return {eventName,
          UserInfo("version"),
          UserInfo("gamePackage"),
          GameUtils::CurrentTimeMillis(),
          UserInfo("deviceUDID"),
          Stored(GameUtils::CommonUtils_UserType),
          Stored(GameUtils::CommonUtils_PlayerID),
          std::move(extendParams)};
}

LoginData TovarDataTracker::MakeLoginData() {
  // Positional as well: most neighbours are plain texts, so two swapped entries would still
  // compile.
  return {UserInfo("device"),      UserInfo("deviceModel"), UserInfo("operatingSystem"),
          UserInfo("version"),     UserInfo("deviceIdfa"),  UserInfo("internet"),
          UserInfo("gamePackage"), UserInfo("deviceUDID"),  UserInfo("channel"),
          UserInfo("AndroidID"),   UserInfo("IMEI"),        UserInfo("OAID"),
          Stored(GameUtils::CommonUtils_PlayerID), Stored(GameUtils::CommonUtils_UserType)};
}

void TovarDataTracker::track(const std::string& eventName, const std::optional<TrackParameters>& parameters,
                             const std::optional<TrackParameters>& /*userinfo*/,
                             const std::optional<TrackParameters>& atadInfoParameters) {
  if (!IsRegister) return;
  // Whatever the caller checked: nothing leaves before the remote configuration, nor once it
  // turns the tracker off.
  std::shared_ptr<IGameConfig> config = Allowing(false);
  // Either open switch is enough here. With only the base switch on, "Base_StartGame" passes
  // trackBase, finds no ordinary permission above and is let through by this line; an ordinary
  // event has already been stopped in trackEvent.
  if (!config) config = Allowing(true);
  if (!config) return;

  OrderedParameters extend;
  // The map delivers its entries sorted by key, so the event's own parameters come first in key
  // order and the callback members follow.
  if (parameters) extend.assign(parameters->begin(), parameters->end());
  // The callback members need the configuration's consent as well as a map that holds AtadInfoKey.
  if (atadInfoParameters && config->getShowAtadInfoParameters()) {
    const auto info = atadInfoParameters->find(AtadInfoKey);
    if (info != atadInfoParameters->end()) CopyAtadInfo(info->second, *config, extend);
  }
  const TrackData data = MakeTrackData(eventName, std::move(extend));
  const std::string json = data.ToJson();
  TovarGames::Net::EventReport::GetInstance()->SendEvent(json);
  // The full record contains the device and player ids, so it is logged only with the debug switch
  // on. Otherwise the log shows just the event name and its extra parameters, both cut to
  // kLoggedBytes.
  if (DebugManager::Instance()->DEBUG) {
    engine::Log::Info("Tovar DataTracker: eventId:" + eventName + ", params:" + json);
  } else {
    engine::Log::Info("Tovar DataTracker: eventId:" + engine::LogExcerpt(eventName, TrackJson::kLoggedBytes) +
                      ", params:" + engine::LogExcerpt(data.ExtendParamsJson(), TrackJson::kLoggedBytes));
  }
}

void TovarDataTracker::login() {
  // Login needs the ordinary switch; an open base switch alone does not let the record out.
  if (!Allowing(false) || !IsRegister) return;
  TovarGames::Net::EventReport::GetInstance()->Login(MakeLoginData().ToJson());
  engine::Log::Info("Tovar DataTracker: login record sent");
}

}  // namespace TovarGames::Tracking
