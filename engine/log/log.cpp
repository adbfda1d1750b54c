/*
 * Formats each log entry and hands it to standard error, an optional file and the subscribers, in
 * that order. All settings and the subscriber list sit in one process-wide state behind one mutex;
 * every public call that reads or changes them takes it. The level shorthands funnel into Write,
 * which does its output under the lock but runs callbacks after releasing it.
 */
#include "engine/log/log.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Log::Subscriber>> subscribers;
  int nextId = 1;
  std::ofstream file;
  bool toStderr = true;
  LogLevel minStderr = LogLevel::Log;
};

LogState& State() {
  // Built on first use, so logging works even from another file's static initializer.
  static LogState state;
  return state;
}

}  // namespace

std::string LogExcerpt(std::string_view text, std::size_t maxBytes) {
  std::size_t keep = text.size();
  if (keep > maxBytes) {
    // text[keep] is the first byte dropped. With "abcé" (5 bytes) and maxBytes 4 it is a
    // continuation byte, so keep falls to 3 and the result is "abc... (5 bytes)".
    keep = maxBytes;
    // Back up to the start of a UTF-8 character, so the cut never splits one.
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
  }
  std::string out(text.substr(0, keep));
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = '?';
  }
  if (keep < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Log: return "log";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "log";
}

void Log::Info(std::string_view text) { Write(LogLevel::Log, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::Exception(std::string_view text) { Write(LogLevel::Exception, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::string entry(text);
  std::vector<Subscriber> subscribers;
  {
    std::lock_guard lock(s.mutex);
    const char* name = LogLevelName(level);
    // The minimum level filters standard error only; the file and subscribers get every level.
    if (s.toStderr && level >= s.minStderr) std::fprintf(stderr, "[%s] %s\n", name, entry.c_str());
    if (s.file.is_open()) {
      s.file << '[' << name << "] " << entry << '\n';
      s.file.flush();
    }
    subscribers.reserve(s.subscribers.size());
    // Copied so a callback can log, subscribe or unsubscribe without deadlock; one removed
    // meanwhile may still get this entry.
    for (auto& [id, fn] : s.subscribers) subscribers.push_back(fn);
  }
  for (auto& fn : subscribers) {
    try {
      fn(level, entry);
    } catch (...) {
      // A failing subscriber must not take the logger down with it.
    }
  }
}

int Log::Subscribe(Subscriber fn) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.subscribers.emplace_back(id, std::move(fn));
  return id;
}

void Log::Unsubscribe(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.subscribers, [id](const auto& p) { return p.first == id; });
}

void Log::SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Opening an already open stream fails, so the old file is closed first.
  if (s.file.is_open()) s.file.close();
  if (!path.empty()) s.file.open(path, std::ios::app);
}

void Log::SetStderr(bool on) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.toStderr = on;
}

void Log::SetMinimumStderrLevel(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.minStderr = level;
}

}  // namespace engine
