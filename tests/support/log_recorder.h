// Records every log entry while it lives.
//
//   testing_support::LogRecorder logs;
//   logs.Texts(engine::LogLevel::Error)   texts of one level, in order
//   logs.All()                            texts of every level, in order
//   logs.Entries()                        level and text of every entry, in order
//   logs.Starting("prefix")               texts of any level that start with prefix
//   logs.Count(text), Count(level, text)  entries whose whole text is text
//   logs.Has(text)                        whether any entry's whole text is text
//   logs.Clear()                          forgets what was recorded
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/log.h"

namespace testing_support {

class LogRecorder {
 public:
  LogRecorder() {
    id_ = engine::Log::Subscribe([this](engine::LogLevel level, const std::string& text) {
      std::lock_guard lock(mutex_);
      entries_.emplace_back(level, text);
    });
  }
  ~LogRecorder() { engine::Log::Unsubscribe(id_); }
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  std::vector<std::string> Texts(engine::LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [l, text] : entries_)
      if (l == level) out.push_back(text);
    return out;
  }

  std::vector<std::string> All() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& entry : entries_) out.push_back(entry.second);
    return out;
  }

  std::vector<std::pair<engine::LogLevel, std::string>> Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }

  int Count(const std::string& text) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& entry : entries_)
      if (entry.second == text) ++n;
    return n;
  }

  int Count(engine::LogLevel level, const std::string& text) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& [l, t] : entries_)
      if (l == level && t == text) ++n;
    return n;
  }

  bool Has(const std::string& text) const { return Count(text) > 0; }

  void Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }

  std::vector<std::string> Starting(const std::string& prefix) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& entry : entries_)
      if (entry.second.rfind(prefix, 0) == 0) out.push_back(entry.second);
    return out;
  }

 private:
  int id_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::pair<engine::LogLevel, std::string>> entries_;
};

}  // namespace testing_support
