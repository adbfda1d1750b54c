// engine/analytics/analytics_sdks: the outside analytics SDKs, as the game calls them.
//
// Every operation is fire-and-forget: nothing is returned and nothing is thrown. Each SDK does
// nothing until it is started with a key (TalkingData: Start's app key; AppsFlyer: Start's dev
// key; Adjust: the config's app token; RangersAppLog: Init's app id; TrackingIO: Init's app
// key): settings made before the start take effect at it, events before it are dropped, and a
// start with an empty key does nothing (the settings made before it are forgotten).
//
//   engine::analytics::AnalyticsSdks::Current()    the SDKs of this run (the last set made), or
//                                                  nullptr when there are none
//   sdks->talkingData().OnEvent(id, label, parameters)
//   sdks->adjust().TrackEvent(event)
//   ...
// Call them on the main thread.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine::analytics {

using Parameters = std::map<std::string, std::string>;

// TalkingData App Analytics.
class TalkingData {
 public:
  virtual ~TalkingData() = default;
  virtual void SetLogEnabled(bool enabled) = 0;
  virtual void Start(const std::string& appKey, const std::string& channelId) = 0;
  virtual void SetExceptionReportEnabled(bool enabled) = 0;
  virtual void OnResume() = 0;
  virtual void OnPause() = 0;
  virtual void OnEvent(const std::string& eventId) = 0;
  virtual void OnEvent(const std::string& eventId, const std::string& label, const Parameters& parameters) = 0;
};

// AppsFlyer.
class AppsFlyer {
 public:
  virtual ~AppsFlyer() = default;
  virtual void SetDevKey(const std::string& devKey) = 0;
  virtual void SetAppId(const std::string& appId) = 0;
  // The callback object is the scene object that receives the SDK's conversion callbacks.
  virtual void Start(const std::string& devKey, const std::string& callbackObjectName) = 0;
  virtual void SendRichEvent(const std::string& eventName, const Parameters& parameters) = 0;
};

enum class AdjustEnvironment { Sandbox, Production };
enum class AdjustLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

const char* AdjustEnvironmentName(AdjustEnvironment environment);  // "sandbox", "production"
const char* AdjustLogLevelName(AdjustLogLevel level);              // "verbose", "debug", ...

struct AdjustConfig {
  std::string appToken;
  AdjustEnvironment environment = AdjustEnvironment::Sandbox;
  AdjustLogLevel logLevel = AdjustLogLevel::Info;
  // Receives the SDK's own log lines at logLevel and above; none when empty.
  std::function<void(const std::string&)> logDelegate;
};

struct AdjustEvent {
  std::string eventToken;
  std::vector<std::pair<std::string, std::string>> partnerParameters;  // in the order added

  explicit AdjustEvent(std::string token) : eventToken(std::move(token)) {}
  void AddPartnerParameter(std::string key, std::string value) {
    partnerParameters.emplace_back(std::move(key), std::move(value));
  }
};

// Adjust. Its scene presence (pause and resume) is engine::analytics::AdjustBehaviour.
class Adjust {
 public:
  virtual ~Adjust() = default;
  virtual void Start(const AdjustConfig& config) = 0;
  virtual void TrackEvent(const AdjustEvent& event) = 0;
  virtual void OnPause() = 0;
  virtual void OnResume() = 0;
};

// RangersAppLog: start-up only; the host reaches it through a host class as well (see
// DesktopAnalytics::kRangersAppLogPlugin).
class RangersAppLog {
 public:
  virtual ~RangersAppLog() = default;
  virtual void Init(const std::string& appId, const std::string& channel) = 0;
  virtual void SetEnableLog(bool enabled) = 0;
  virtual void SetEnablePlay(bool enabled) = 0;
};

// TrackingIO (Reyun): start-up only.
class TrackingIO {
 public:
  virtual ~TrackingIO() = default;
  virtual void Init(const std::string& appKey, const std::string& channelId) = 0;
};

class AnalyticsSdks {
 public:
  virtual ~AnalyticsSdks();
  AnalyticsSdks(const AnalyticsSdks&) = delete;
  AnalyticsSdks& operator=(const AnalyticsSdks&) = delete;

  static AnalyticsSdks* Current();

  virtual TalkingData& talkingData() = 0;
  virtual AppsFlyer& appsFlyer() = 0;
  virtual Adjust& adjust() = 0;
  virtual RangersAppLog& rangersAppLog() = 0;
  virtual TrackingIO& trackingIO() = 0;

 protected:
  AnalyticsSdks();  // becomes Current()
};

}  // namespace engine::analytics
