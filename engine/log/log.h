// engine/log: levelled log with subscribers.
//
//   engine::Log::Info(text)       plain entry ("log" level)
//   engine::Log::Warning(text)    warning
//   engine::Log::Error(text)      error
//   engine::Log::Exception(text)  exception (caught and reported)
//   engine::Log::Subscribe(fn)    -> id; fn(level, text) for every entry, on the thread that logged
//   engine::Log::Unsubscribe(id)
//   engine::Log::SetFile(path)    also append entries to this file ("" closes it)
//   engine::Log::SetStderr(bool)  write entries to standard error (on by default)
//   engine::Log::SetMinimumStderrLevel(level)
//   engine::LogExcerpt(text)      a text from outside as it may be logged: control characters
//                                 shown as '?', and beyond kLogExcerptBytes cut (at a character
//                                 boundary) with its full length: "abc... (52428800 bytes)"
//
// Texts from outside (files, replies, scripts, settings) are logged only through LogExcerpt.
// Thread-safe: subscribers are called under no lock of ours, so they may log again.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Bytes of an outside text kept in a log line.
inline constexpr std::size_t kLogExcerptBytes = 120;

std::string LogExcerpt(std::string_view text, std::size_t maxBytes = kLogExcerptBytes);

enum class LogLevel { Log = 0, Warning = 1, Error = 2, Exception = 3 };

const char* LogLevelName(LogLevel level);  // "log", "warning", "error", "exception"

class Log {
 public:
  using Subscriber = std::function<void(LogLevel, const std::string&)>;

  static void Info(std::string_view text);       // plain entry
  static void Warning(std::string_view text);    // warning entry
  static void Error(std::string_view text);      // error entry
  static void Exception(std::string_view text);  // exception entry
  static void Write(LogLevel level, std::string_view text);

  static int Subscribe(Subscriber fn);  // returns an id for Unsubscribe
  static void Unsubscribe(int id);
  static void SetFile(const std::string& path);  // "" stops writing to a file
  static void SetStderr(bool on);
  static void SetMinimumStderrLevel(LogLevel level);
};

}  // namespace engine
