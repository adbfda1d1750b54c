/*
 * Listens to the program's log and turns error entries into posted reports. OnLog filters by level
 * and brings entries to the thread that called DoSomething, so the unlocked report state is
 * touched by log entries on that thread alone. AddError then drops errors that come too quickly or
 * were already recorded, and posts the rest through HttpReport.
 */
#include "reward/net/error_report.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "config/game_config_helper.h"
#include "engine/app/app_info.h"
#include "engine/host/local_time.h"
#include "engine/log/log.h"
#include "engine/threads/main_thread_dispatcher.h"
#include "reward/net/http_report.h"
#include "reward/net/server_settings.h"

namespace TovarGames::Net {
namespace {

struct Subscription {
  int id = 0;
  std::thread::id mainThread;
};

Subscription& State() {
  static Subscription subscription;
  return subscription;
}

// A steady clock keeps wall-clock changes from disturbing the interval check; the report's own
// time line uses local time instead.
double SteadyNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool ReportsAllowed() {
  const std::shared_ptr<Config::IGameConfig> config = Config::GameConfigHelper::Published();
  return config && config->shouldOpenErrorReport();
}

void OnLog(engine::LogLevel level, const std::string& text) {
  // This filter also stops feedback: AddError logs each report at Info level, which would
  // otherwise come straight back here.
  if (level != engine::LogLevel::Error && level != engine::LogLevel::Exception) return;
  if (std::this_thread::get_id() == State().mainThread) {
    if (ReportsAllowed()) ErrorReport::AddError(text, "");
    return;
  }
  // The text is captured by value because the caller's string may be gone when the task runs.
  // Permission is checked then, not when the entry was logged.
  engine::MainThreadDispatcher::Post([text] {
    if (ReportsAllowed()) ErrorReport::AddError(text, "");
  });
}

}  // namespace

void ErrorReport::DoSomething() {
  Subscription& state = State();
  // A nonzero id marks an active subscription, so repeated calls neither subscribe twice nor clear
  // the recorded errors.
  if (state.id != 0) return;
  userInfo = "APPIdentifier:" + engine::AppInfo::identifier() + "\nAppVersion:" + engine::AppInfo::version();
  errDic.clear();
  // Set before subscribing, since OnLog compares against it from the first entry on.
  state.mainThread = std::this_thread::get_id();
  state.id = engine::Log::Subscribe(OnLog);
  engine::Log::Info("错误日志汇报系统初始化");
}

void ErrorReport::Reset() {
  Subscription& state = State();
  if (state.id != 0) engine::Log::Unsubscribe(state.id);
  state = {};
  errDic.clear();
  // A time this far back means the next error is never too soon.
  lastPostTime = -1e300;
}

void ErrorReport::AddError(const std::string& condition, const std::string& stackTrace) {
  AddError(condition, stackTrace, SteadyNow());
}

void ErrorReport::AddError(const std::string& condition, const std::string& stackTrace, double now) {
  const bool tooSoon = now - lastPostTime < messageUpdateSendInterval;
  const bool seen = errDic.contains(condition) ||
                    (!stackTrace.empty() && std::any_of(errDic.begin(), errDic.end(), [&](const auto& entry) {
                      return entry.second == stackTrace;
                    }));
  // Skipped errors also restart the interval. With errors at 0, 0.06 and 0.12 s, the third is
  // skipped too, being only 0.06 s after the second.
  lastPostTime = now;
  if (tooSoon || seen) return;
  // Only errors that pass both checks are recorded, so one skipped for timing can still be
  // reported later. Recording happens even when no server address is set.
  errDic[condition] = stackTrace;

  const std::string text = ReportText(condition, stackTrace);
  engine::Log::Info("错误日志汇报:" + text);
  const std::string base = ServerSettings::Get().errorReportUrl;
  if (base.empty()) return;
  HttpPost(base + kPath, Bytes(text.begin(), text.end()), timeOut);
}

void ErrorReport::HttpPost(const std::string& url, const std::vector<std::uint8_t>& payload, int timeOutMs) {
  HttpReport::HttpPost(url, payload, timeOutMs);
}

std::string ErrorReport::ReportText(const std::string& condition, const std::string& stackTrace) {
  return userInfo + "\nTime:" + engine::FormatLocalTime(engine::SystemNow()) + "\nErrorCondition:" + condition +
         "\nErrorStackTrace" + stackTrace + "\n";
}

}  // namespace TovarGames::Net
