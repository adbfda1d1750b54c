// TovarGames::Tracking::TovarDataTracker: the game's own event tracker, the one tracker
// registered with the hub. Turns events into TrackData records with the device's identity and
// posts them to the report server (EventReport: "report/event", "report/login").
//
//   TovarDataTracker::DoSomething()   once at start-up, before the first scene (scenes::Start):
//                                     fills allUserInfo, creates the tracker object
//                                     ("TovarDataTracker", survives scene loads; IsRegister)
//                                     and registers it with the hub
//   Every frame until it is sent: once the remote configuration is published with
//   openDataTracker, "TovarDataTracker_Init" (IsTrackInit; once per process).
//   trackEvent(name, label, parameters, atadInfoParameters)   (from the hub) sent when the
//                                     published configuration has openDataTracker; the label is
//                                     not sent
//   trackBase(name[, parameters])     a base event ("Base_StartGame", "Base_Reception",
//                                     "Base_Backstage"): sent when it has openDataTrackerBase
//   track(name, parameters, userinfo, atadInfoParameters)   the common sender (userinfo unused):
//                                     nothing while no tracker object exists, nor while no remote
//                                     configuration is published or the published one has both
//                                     switches off; ad information copied (below), the record
//                                     posted and logged "Tovar DataTracker: eventId:" + name +
//                                     ", params:" + JSON
//   login()                           the LoginData record, when the configuration has
//                                     openDataTracker
//   init, trackLevel, userSet         do nothing
// Ad information: when atadInfoParameters hold "callbackInfo" (AtadInfoKey) and the configuration
// has showAtadInfoParameters, that text is read as a JSON object (at most kMaxAtadInfoBytes,
// kMaxAtadInfoDepth levels); each member named in defaultAtadInfoParameters, then in the
// configuration's atadInfoParameters, is added to extendParams (TrackJson::MemberText) unless the
// event's parameters already have that key. What cannot be read is logged "Error:" + why and the
// event goes out with what was added.
// Events before the remote configuration are dropped, not kept: the configuration decides what
// may leave the device. Device facts are read once; "internet" and "currentTimeMillis" describe
// the start-up.
// Privacy: the records (with the device ids) go to the report server only; the log shows an
// event's extendParams, the whole record only while DebugManager's DEBUG is set.
// At quit, records still waiting for the report server get kQuitGraceSeconds.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/singleton_component.h"
#include "tracking/data_tracker.h"
#include "tracking/track_data.h"

namespace TovarGames::Tracking {

class TovarDataTracker : public TovarGames::Singleton::SingletonComponent<TovarDataTracker>, public DataTracker {
 public:
  static constexpr const char* AtadInfoKey = "callbackInfo";
  static inline const std::vector<std::string> defaultAtadInfoParameters = {
      "adsource_index", "adsource_price", "publisher_revenue", "adunit_format", "channel"};
  static constexpr const char* kStartEvent = "TovarDataTracker_Init";
  static constexpr const char* kDevice = "android";
  // Callback information longer or deeper than this is not read.
  static constexpr std::size_t kMaxAtadInfoBytes = 8 * 1024;
  static constexpr int kMaxAtadInfoDepth = 8;
  static constexpr double kQuitGraceSeconds = 2.0;

  static inline bool IsRegister = false;
  static inline bool IsTrackInit = false;
  // The device facts, in this order: device, deviceModel, operatingSystem, version, deviceIdfa,
  // internet, currentTimeMillis, gamePackage, deviceUDID, channel, AndroidID, IMEI, OAID.
  static inline OrderedParameters allUserInfo;

  static void DoSomething();
  static std::string UserInfo(const std::string& key);  // "" when absent

  void init(const std::string& parameters) override;
  void login() override;
  void trackEvent(const std::string& eventName, const std::string& label,
                  const std::optional<TrackParameters>& parameters,
                  const std::optional<TrackParameters>& adparameters) override;
  void trackLevel(const std::string& type, const std::string& level) override;
  void userSet(const std::string& parameters) override;

  static void trackBase(const std::string& eventName, const std::optional<TrackParameters>& parameters = std::nullopt);
  static void track(const std::string& eventName, const std::optional<TrackParameters>& parameters,
                    const std::optional<TrackParameters>& userinfo,
                    const std::optional<TrackParameters>& atadInfoParameters);

  // The records as they would be sent now.
  static TrackData MakeTrackData(const std::string& eventName, OrderedParameters extendParams);
  static LoginData MakeLoginData();

  void Update() override;
  void OnApplicationQuit() override;

 protected:
  void OnAwake() override;
  void OnDestroying() override;

 private:
  static void FillUserInfo();
};

}  // namespace TovarGames::Tracking
