// TovarGames::Net::ErrorReport: posts the errors the program logs to the error-report server.
//
//   ErrorReport::DoSomething()       once, at start-up (scenes::Start): builds userInfo, subscribes
//                                    to the log and logs "错误日志汇报系统初始化"
//   ErrorReport::AddError(condition, stackTrace[, now])   one error: skipped (and its time kept)
//                                    when less than messageUpdateSendInterval (0.1 s) passed since
//                                    the last error seen, or when it was reported before in this
//                                    run; otherwise framed and posted to errorReportUrl +
//                                    "MusicError" (ServerSettings), timeout 5000 ms
//   ErrorReport::ReportText(condition, stackTrace)   the text posted
//   ErrorReport::Reset()             forgets the subscription and the reported errors (tests)
// Only error and exception entries are considered, and only once a remote configuration is
// published whose shouldOpenErrorReport() is true. Entries logged on other threads are handed
// to the main thread. userInfo carries the package identifier and the version only: no device
// identifier reaches a report. The log gives no stack traces, so an empty stack trace never
// counts as reported before.
#pragma once

#include <map>
#include <cstdint>
#include <string>
#include <vector>

namespace TovarGames::Net {

class ErrorReport {
 public:
  static constexpr float messageUpdateSendInterval = 0.1f;  // seconds between two sent errors
  static constexpr int timeOut = 5000;                      // milliseconds
  static constexpr const char* kPath = "MusicError";

  static void DoSomething();
  static void AddError(const std::string& condition, const std::string& stackTrace);
  static void AddError(const std::string& condition, const std::string& stackTrace, double now);
  static std::string ReportText(const std::string& condition, const std::string& stackTrace);
  // The framed fire-and-forget POST (HttpReport::HttpPost).
  static void HttpPost(const std::string& url, const std::vector<std::uint8_t>& payload, int timeOutMs);
  static void Reset();

  static inline double lastPostTime = -1e300;            // seconds (steady clock) of the last error seen
  static inline std::map<std::string, std::string> errDic;  // condition -> stack trace, reported this run
  static inline std::string userInfo;
};

}  // namespace TovarGames::Net
