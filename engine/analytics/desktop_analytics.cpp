/*
 * Records the game's calls to five analytics SDKs as lines of JSON, one file per SDK. Each Desktop
 * class turns a call into an operation name and JSON arguments and hands it to its StandIn, which
 * writes, holds or drops it depending on whether the SDK has been started. What passes goes
 * through one shared Recorder, which adds the time and the SDK name and appends to the
 * JsonLinesWriter. Parts holds the recorder and the five SDKs together, so host calls can reach
 * RangersAppLog through a weak pointer.
 */
#include "engine/analytics/desktop_analytics.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

#include "engine/app/app_info.h"
#include "engine/host/host_bridge.h"

namespace engine::analytics {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// "2024-06-10T18:00:00.123Z"
std::string UtcMillis(WallTime t) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
  auto secs = static_cast<std::time_t>(ms / 1000);
  long long rest = ms % 1000;
  // Division truncates towards zero, so a time before 1970 leaves a negative rest: -1 ms gives
  // secs 0 and rest -1, which become -1 and 999, written as 1969-12-31T23:59:59.999Z.
  if (rest < 0) {
    rest += 1000;
    --secs;
  }
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[40] = {};
  const std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  std::snprintf(buf + n, sizeof buf - n, ".%03lldZ", rest);
  return buf;
}

Json ParametersJson(const Parameters& parameters) {
  // Starts as an object so that no parameters give {} rather than null; the map hands its keys
  // over in sorted order.
  Json out = Json::object();
  for (const auto& [key, value] : parameters) out[key] = value;
  return out;
}

// The line writer of the SDKs: time, SDK name, operation, arguments.
class Recorder {
 public:
  Recorder(JsonLinesWriter& writer, std::function<WallTime()> clock) : writer_(writer), clock_(std::move(clock)) {}

  WallTime Now() const { return clock_ ? clock_() : SystemNow(); }

  void Write(const std::string& file, const std::string& sdk, WallTime at, const std::string& operation,
             const Json& arguments) {
    // ordered_json keeps the keys in this order, so each line begins with its time.
    Json line{{"time", UtcMillis(at)}, {"sdk", sdk}, {"operation", operation}, {"arguments", arguments}};
    // Text that is not UTF-8 is written with replacement characters rather than lost.
    std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
    // The limit counts the whole encoded line, and so does the bytes value that replaces the
    // arguments. Time, SDK and operation survive, so an oversized call still leaves a trace.
    if (text.size() > DesktopAnalytics::kMaxLineBytes) {
      line["arguments"] = Json{{"omitted", "arguments too large"}, {"bytes", text.size()}};
      text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    writer_.Append(file, std::move(text));
  }

 private:
  JsonLinesWriter& writer_;
  std::function<WallTime()> clock_;
};

// What every stand-in shares: off until started with a key; settings held until then.
class StandIn {
 public:
  StandIn(Recorder& recorder, std::string sdk, std::string file)
      : recorder_(recorder), sdk_(std::move(sdk)), file_(std::move(file)) {}

  // A call that configures the SDK: written once it runs, kept until its start before that.
  void Setting(const std::string& operation, Json arguments) {
    if (started_) return Write(recorder_.Now(), operation, arguments);
    // Once the list is full, further settings are dropped and the earliest ones kept. A held call
    // carries the time it was made, not the time of the start.
    if (held_.size() < DesktopAnalytics::kMaxHeldCalls)
      held_.push_back({recorder_.Now(), operation, std::move(arguments)});
  }
  // A call that reports something: dropped unless the SDK runs.
  void Event(const std::string& operation, const Json& arguments) {
    if (started_) Write(recorder_.Now(), operation, arguments);
  }
  // The start with its key: nothing without one.
  void Begin(const std::string& key, const std::string& operation, const Json& arguments) {
    // An empty key before the start also forgets the held settings, so they do not turn up under a
    // later start with a key. Once the SDK runs, the key is not checked and a repeated start is
    // written like any other line.
    if (!started_ && key.empty()) {
      held_.clear();
      return;
    }
    const WallTime at = recorder_.Now();
    if (!started_) {
      started_ = true;
      // Held settings go out first, with their own times: SetLogEnabled at 10:00:00 and Start at
      // 10:00:02 give two lines in that order.
      for (const Held& call : held_) Write(call.at, call.operation, call.arguments);
      held_.clear();
    }
    Write(at, operation, arguments);
  }
  bool started() const { return started_; }

 private:
  struct Held {
    WallTime at;
    std::string operation;
    Json arguments;
  };
  void Write(WallTime at, const std::string& operation, const Json& arguments) {
    recorder_.Write(file_, sdk_, at, operation, arguments);
  }

  Recorder& recorder_;
  std::string sdk_;
  std::string file_;
  bool started_ = false;
  std::vector<Held> held_;
};

class DesktopTalkingData final : public TalkingData {
 public:
  explicit DesktopTalkingData(Recorder& r) : sdk_(r, "TalkingData", "talkingdata.jsonl") {}
  void SetLogEnabled(bool enabled) override { sdk_.Setting("SetLogEnabled", {{"enabled", enabled}}); }
  void Start(const std::string& appKey, const std::string& channelId) override {
    sdk_.Begin(appKey, "Start", {{"appKey", appKey}, {"channelId", channelId}});
  }
  void SetExceptionReportEnabled(bool enabled) override {
    sdk_.Setting("SetExceptionReportEnabled", {{"enabled", enabled}});
  }
  void OnResume() override { sdk_.Event("OnResume", Json::object()); }
  void OnPause() override { sdk_.Event("OnPause", Json::object()); }
  void OnEvent(const std::string& eventId) override { sdk_.Event("OnEvent", {{"eventId", eventId}}); }
  void OnEvent(const std::string& eventId, const std::string& label, const Parameters& parameters) override {
    sdk_.Event("OnEvent", {{"eventId", eventId}, {"label", label}, {"parameters", ParametersJson(parameters)}});
  }

 private:
  StandIn sdk_;
};

class DesktopAppsFlyer final : public AppsFlyer {
 public:
  explicit DesktopAppsFlyer(Recorder& r) : sdk_(r, "AppsFlyer", "appsflyer.jsonl") {}
  void SetDevKey(const std::string& devKey) override { sdk_.Setting("SetDevKey", {{"devKey", devKey}}); }
  void SetAppId(const std::string& appId) override { sdk_.Setting("SetAppId", {{"appId", appId}}); }
  void Start(const std::string& devKey, const std::string& callbackObjectName) override {
    sdk_.Begin(devKey, "Start", {{"devKey", devKey}, {"callbackObjectName", callbackObjectName}});
  }
  void SendRichEvent(const std::string& eventName, const Parameters& parameters) override {
    sdk_.Event("SendRichEvent", {{"eventName", eventName}, {"parameters", ParametersJson(parameters)}});
  }

 private:
  StandIn sdk_;
};

class DesktopAdjust final : public Adjust {
 public:
  explicit DesktopAdjust(Recorder& r) : sdk_(r, "Adjust", "adjust.jsonl") {}
  void Start(const AdjustConfig& config) override {
    // Read before Begin, which may change it: first and started together mean that this very call
    // started the SDK.
    const bool first = !sdk_.started();
    sdk_.Begin(config.appToken, "Start",
               {{"appToken", config.appToken},
                {"environment", AdjustEnvironmentName(config.environment)},
                {"logLevel", AdjustLogLevelName(config.logLevel)}});
    // A repeated start is recorded, but the delegate and level of the first stay in force; an
    // empty token sets neither.
    if (!first || !sdk_.started()) return;
    log_ = config.logDelegate;
    logLevel_ = config.logLevel;
    Say(AdjustLogLevel::Info, std::string("Adjust desktop stand-in started (") +
                                  AdjustEnvironmentName(config.environment) + ")");
  }
  void TrackEvent(const AdjustEvent& event) override {
    if (!sdk_.started()) return;
    Json partners = Json::object();
    // A repeated key keeps its first place and takes the last value: a=1, b=2, a=3 is written as
    // a=3, b=2.
    for (const auto& [key, value] : event.partnerParameters) partners[key] = value;
    sdk_.Event("TrackEvent", {{"eventToken", event.eventToken}, {"partnerParameters", partners}});
    Say(AdjustLogLevel::Debug, "Event tracked: " + event.eventToken);
  }
  void OnPause() override { sdk_.Event("OnPause", Json::object()); }
  void OnResume() override { sdk_.Event("OnResume", Json::object()); }

 private:
  void Say(AdjustLogLevel level, const std::string& text) const {
    // Compares by the order of AdjustLogLevel, from Verbose up to Suppress. At level Info the
    // start message passes and the Debug line of TrackEvent does not. The delegate runs inside the
    // game's call.
    if (log_ && logLevel_ != AdjustLogLevel::Suppress && level >= logLevel_) log_(text);
  }

  StandIn sdk_;
  std::function<void(const std::string&)> log_;
  AdjustLogLevel logLevel_ = AdjustLogLevel::Info;
};

class DesktopRangersAppLog final : public RangersAppLog {
 public:
  explicit DesktopRangersAppLog(Recorder& r) : sdk_(r, "RangersAppLog", "rangersapplog.jsonl") {}
  void Init(const std::string& appId, const std::string& channel) override {
    sdk_.Begin(appId, "Init", {{"appId", appId}, {"channel", channel}});
  }
  // Before Init this is held, then written once Init brings an app id, whether that comes from the
  // game or the host.
  void SetEnableLog(bool enabled) override { sdk_.Setting("SetEnableLog", {{"enabled", enabled}}); }
  void SetEnablePlay(bool enabled) override { sdk_.Setting("SetEnablePlay", {{"enabled", enabled}}); }

 private:
  StandIn sdk_;
};

class DesktopTrackingIO final : public TrackingIO {
 public:
  explicit DesktopTrackingIO(Recorder& r) : sdk_(r, "TrackingIO", "trackingio.jsonl") {}
  void Init(const std::string& appKey, const std::string& channelId) override {
    sdk_.Begin(appKey, "Init", {{"appKey", appKey}, {"channelId", channelId}});
  }

 private:
  StandIn sdk_;
};

// Matches exactly: "True", "yes" and an empty text count as false.
bool FlagText(const std::string& text) { return text == "true" || text == "1"; }

}  // namespace

struct DesktopAnalytics::Parts {
  Parts(JsonLinesWriter& writer, std::function<WallTime()> clock)
      : recorder(writer, std::move(clock)),
        talkingData(recorder),
        appsFlyer(recorder),
        adjust(recorder),
        rangersAppLog(recorder),
        trackingIO(recorder) {}
  Recorder recorder;
  DesktopTalkingData talkingData;
  DesktopAppsFlyer appsFlyer;
  DesktopAdjust adjust;
  DesktopRangersAppLog rangersAppLog;
  DesktopTrackingIO trackingIO;
};

DesktopAnalytics::DesktopAnalytics(DesktopAnalyticsOptions options) {
  const fs::path data = options.dataDir.empty() ? fs::path(AppInfo::persistentDataPath()) : fs::path(options.dataDir);
  writer_ = std::make_unique<JsonLinesWriter>(data / kFolder, options.writer);
  parts_ = std::make_shared<Parts>(*writer_, std::move(options.clock));
  if (HostBridge* bridge = options.bridge) {
    // The host may outlive this object: its methods reach the SDK through a weak handle.
    auto rangers = [weak = std::weak_ptr<Parts>(parts_)](auto&& call) {
      // Wraps an SDK call as a host method. The locked pointer keeps the SDKs alive until the call
      // returns; once they are gone the host gets a HostError. The result is an empty text, as
      // these calls return nothing.
      return [weak, call](const HostArgs& args) {
        std::shared_ptr<Parts> parts = weak.lock();
        if (!parts) throw HostError("RangersAppLog is not available any more");
        call(parts->rangersAppLog, args);
        return std::string();
      };
    };
    bridge->DefineStatic(kRangersAppLogPlugin, "Init", rangers([](RangersAppLog& sdk, const HostArgs& args) {
      sdk.Init(HostArgText(args, 0), HostArgText(args, 1));
    }));
    bridge->DefineStatic(kRangersAppLogPlugin, "setEnableLog", rangers([](RangersAppLog& sdk, const HostArgs& args) {
      sdk.SetEnableLog(FlagText(HostArgText(args, 0)));
    }));
    bridge->DefineStatic(kRangersAppLogPlugin, "setEnablePlay", rangers([](RangersAppLog& sdk, const HostArgs& args) {
      sdk.SetEnablePlay(FlagText(HostArgText(args, 0)));
    }));
  }
}

DesktopAnalytics::~DesktopAnalytics() {
  // Reverse of the construction: the recorder inside parts_ refers to the writer, so the writer
  // goes last.
  parts_.reset();
  writer_.reset();  // writes the rest
}

// These references point into parts_, filled in the constructor and released in the destructor; do
// not keep them beyond this object.
TalkingData& DesktopAnalytics::talkingData() { return parts_->talkingData; }
AppsFlyer& DesktopAnalytics::appsFlyer() { return parts_->appsFlyer; }
Adjust& DesktopAnalytics::adjust() { return parts_->adjust; }
RangersAppLog& DesktopAnalytics::rangersAppLog() { return parts_->rangersAppLog; }
TrackingIO& DesktopAnalytics::trackingIO() { return parts_->trackingIO; }

void DesktopAnalytics::Flush() { writer_->Flush(); }

const fs::path& DesktopAnalytics::folder() const { return writer_->folder(); }

}  // namespace engine::analytics
