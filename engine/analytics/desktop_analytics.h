// engine/analytics/desktop_analytics: the outside analytics SDKs, served on the desktop.
//
// Each SDK writes every call it receives, once started with a key (analytics_sdks.h), as one
// JSON line to "<data folder>/analytics/<file>":
//   {"time":"2024-06-10T18:00:00.123Z","sdk":"Adjust","operation":"TrackEvent",
//    "arguments":{"eventToken":"EnterGame","partnerParameters":{"ScreenWidth":"450"}}}
// time is UTC with milliseconds; the arguments carry the operation's parameter names. Settings
// made before the start are written, with their own times, just before the start line. A line
// longer than kMaxLineBytes keeps its time, SDK and operation and says its arguments were too
// large. Files: "talkingdata.jsonl", "appsflyer.jsonl", "adjust.jsonl", "rangersapplog.jsonl",
// "trackingio.jsonl"; nothing is made for an SDK that is never started with a key.
//
// The lines are written by a background writer (json_lines_writer.h): a call costs the
// formatting of its line and a queue push, never a disk wait; the rest is written at
// destruction (application quit).
//
//   engine::analytics::DesktopAnalytics analytics({.dataDir = dir, .bridge = &host.bridge()});
//   analytics.talkingData() ...          (AnalyticsSdks; the last one made is Current())
//   analytics.Flush()                    every line so far on disk
//   analytics.folder()                   "<data folder>/analytics"
//
// With a bridge, the host class kRangersAppLogPlugin gets the static methods "Init"(appId,
// channel), "setEnableLog"(flag) and "setEnablePlay"(flag) ("true" or "1" is on), served by
// rangersAppLog(); once this object is gone they fail with a HostError.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/analytics/analytics_sdks.h"
#include "engine/analytics/json_lines_writer.h"
#include "engine/host/local_time.h"

namespace engine {
class HostBridge;
}

namespace engine::analytics {

struct DesktopAnalyticsOptions {
  std::string dataDir;                 // "" = the application's data folder
  std::function<WallTime()> clock;     // "" = the system clock
  HostBridge* bridge = nullptr;        // serves kRangersAppLogPlugin when given
  JsonLinesWriterOptions writer;
};

class DesktopAnalytics final : public AnalyticsSdks {
 public:
  static constexpr const char* kFolder = "analytics";
  static constexpr const char* kRangersAppLogPlugin = "cn.tovar.plugin.RangersAppLogPlugin";
  static constexpr std::size_t kMaxLineBytes = 16u << 10;  // longer lines omit their arguments
  static constexpr std::size_t kMaxHeldCalls = 16;         // settings kept per SDK until its start

  explicit DesktopAnalytics(DesktopAnalyticsOptions options = {});
  ~DesktopAnalytics() override;

  TalkingData& talkingData() override;
  AppsFlyer& appsFlyer() override;
  Adjust& adjust() override;
  RangersAppLog& rangersAppLog() override;
  TrackingIO& trackingIO() override;

  void Flush();
  const std::filesystem::path& folder() const;

  struct Parts;

 private:
  std::unique_ptr<JsonLinesWriter> writer_;
  std::shared_ptr<Parts> parts_;  // shared with the host methods, which hold it weakly
};

}  // namespace engine::analytics
