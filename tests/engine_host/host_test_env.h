// Helpers for the host and platform tests: environment and time-zone overrides, a log
// recorder, file helpers and a clock the test moves by hand.
#pragma once

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/host/local_time.h"
#include "engine/log/log.h"
#include "support/file_text.h"
#include "support/log_recorder.h"

namespace host_test {

// Sets (or with nullopt unsets) an environment variable and restores it at the end.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    Set(value);
  }
  ~ScopedEnv() { Set(old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Set(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  std::string name_;
  std::optional<std::string> old_;
};

// The process's local time zone for the test (a POSIX TZ text or a zoneinfo name).
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const std::string& tz) {
    env_.emplace("TZ", tz);
    tzset();
  }
  ~ScopedTimeZone() {
    env_.reset();
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<ScopedEnv> env_;
};

// Central European time with its daylight-saving rule, without needing tzdata.
inline constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

// The language environment of a test: KESTREL_LANGUAGE set, the locale variables cleared.
struct ScopedLanguage {
  explicit ScopedLanguage(const std::optional<std::string>& kestrelLanguage,
                          const std::optional<std::string>& lang = std::nullopt)
      : chosen("KESTREL_LANGUAGE", kestrelLanguage), all("LC_ALL", std::nullopt),
        messages("LC_MESSAGES", std::nullopt), langVar("LANG", lang) {}
  ScopedEnv chosen;
  ScopedEnv all;
  ScopedEnv messages;
  ScopedEnv langVar;
};

using testing_support::LogRecorder;

// A wall clock that only moves when the test says so.
struct ManualClock {
  engine::WallTime now{};
  engine::WallTime operator()() const { return now; }
};

// Local time from "YYYY-MM-DD HH:MM[:SS]" in the current time zone.
inline engine::WallTime Local(const std::string& text) {
  std::string iso = text;
  iso[10] = 'T';
  return engine::ParseIsoTime(iso).value();
}

using testing_support::ReadFile;
using testing_support::WriteFile;

}  // namespace host_test
