// AppConfig: the packaged application configuration "Configs/AppConfig", read once.
//
//   AppConfig::Instance()           the loaded file; nullptr (error logged) when it cannot be read
//   AppConfig::CheckPackaged()      true when the file is readable and has a localized entry;
//                                   otherwise logs why the game cannot start and answers false
//   AppConfig::Reset()              forgets the loaded file (the next Instance() reads it again)
//   lang()                          "cn" for a Chinese system language, else "en"
//   GetLocalizedConfig([langName])  first entry of that lang (default lang()), else the first;
//                                   nullptr when there is none
//   GetChannelID()                  the channel of the first launch: stored "__CHANNEL_ID__", else
//                                   the host's "TVChannelID" meta-data, else channelID; stored back
//   GetThinkingdatEvent(name), GetTrackingIOEvent(name)   mapped event name, or nullopt
//   init()                          fills the event tables from the pair arrays
// Fields read at run time: localizedConfigs, channelID ("default"), applicationID, adjustKey,
// appFlyersKey, trackingIOKey, trackingIOManualInit, thinkingdataKey, thinkingdataUrl,
// thinkingdataAppcode, RangersAppLogId, thinkingdatEvent, trackingIOEvent. Build settings are
// kept as JSON.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/localized_config.h"
#include "core/json_fields.h"

namespace TovarGames::Config {

class AppConfig {
 public:
  static constexpr const char* kResourcePath = "Configs/AppConfig";
  // Longest text of kResourcePath read, in bytes (the packaged one is about 2 KB).
  static constexpr std::size_t kMaxTextBytes = 256 * 1024;
  static constexpr const char* CHANNEL_ID_KEY = "__CHANNEL_ID__";

  std::vector<LocalizedConfig> localizedConfigs;
  std::string channelID = "default";
  std::string applicationID;
  std::string adjustKey;
  std::string appFlyersKey;
  std::string trackingIOKey;
  bool trackingIOManualInit = false;
  std::string thinkingdataKey;
  std::string thinkingdataUrl;
  std::string thinkingdataAppcode;
  std::string RangersAppLogId;
  std::vector<std::string> thinkingdatEvent;
  std::vector<std::string> trackingIOEvent;

  // Build settings without a run-time reader.
  nlohmann::json fakeApplicationID, applicationName, version, buildNumber, ads, subAds, libs, target,
      showAdWhenAvailable, admobAppID, facebookID, talkingDataAdTrackingKey, appleAppID, logo, umengKey, libraries,
      needRemoveLib, predefinedSymbols, iosFrameworks, wxAppId, iosInfoPlist, isGooglePlay;
  nlohmann::json isRequestPermission = true;

  std::map<std::string, std::string> thinkingdatEventDict;
  std::map<std::string, std::string> trackingIOEventDict;

  static AppConfig* Instance();
  static bool CheckPackaged();
  static void Reset();

  static std::string lang();
  const LocalizedConfig* GetLocalizedConfig() const { return GetLocalizedConfig(lang()); }
  const LocalizedConfig* GetLocalizedConfig(const std::string& langName) const;
  std::string GetChannelID();
  std::optional<std::string> GetThinkingdatEvent(const std::string& eventName) const;
  std::optional<std::string> GetTrackingIOEvent(const std::string& eventName) const;
  void init();

  template <class Self, class F>
  static void Fields(Self& self, F&& field) {
    field("localizedConfigs", self.localizedConfigs);
    field("channelID", self.channelID);
    field("applicationID", self.applicationID);
    field("adjustKey", self.adjustKey);
    field("appFlyersKey", self.appFlyersKey);
    field("trackingIOKey", self.trackingIOKey);
    field("trackingIOManualInit", self.trackingIOManualInit);
    field("thinkingdataKey", self.thinkingdataKey);
    field("thinkingdataUrl", self.thinkingdataUrl);
    field("thinkingdataAppcode", self.thinkingdataAppcode);
    field("RangersAppLogId", self.RangersAppLogId);
    field("thinkingdatEvent", self.thinkingdatEvent);
    field("trackingIOEvent", self.trackingIOEvent);
    field("fakeApplicationID", self.fakeApplicationID);
    field("applicationName", self.applicationName);
    field("version", self.version);
    field("buildNumber", self.buildNumber);
    field("ads", self.ads);
    field("subAds", self.subAds);
    field("libs", self.libs);
    field("target", self.target);
    field("showAdWhenAvailable", self.showAdWhenAvailable);
    field("admobAppID", self.admobAppID);
    field("facebookID", self.facebookID);
    field("talkingDataAdTrackingKey", self.talkingDataAdTrackingKey);
    field("appleAppID", self.appleAppID);
    field("logo", self.logo);
    field("umengKey", self.umengKey);
    field("libraries", self.libraries);
    field("needRemoveLib", self.needRemoveLib);
    field("predefinedSymbols", self.predefinedSymbols);
    field("iosFrameworks", self.iosFrameworks);
    field("wxAppId", self.wxAppId);
    field("iosInfoPlist", self.iosInfoPlist);
    field("isRequestPermission", self.isRequestPermission);
    field("isGooglePlay", self.isGooglePlay);
  }
  void FromJson(const nlohmann::json& obj) { JsonFields::ReadRecord(obj, *this); }
  nlohmann::json ToJson() const { return JsonFields::WriteRecord(*this); }

 private:
  static inline std::recursive_mutex s_mutex;
  static inline std::unique_ptr<AppConfig> s_instance;
  static inline bool s_loaded = false;  // the read was attempted
};

}  // namespace TovarGames::Config
