// Helpers for the engine services tests: a scratch folder and a log recorder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/log.h"

namespace services_test {

// A fresh folder under the system temp dir, removed with its contents at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-services-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Records every log entry while it lives.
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
    for (const auto& [l, text] : entries_) {
      if (l == level) out.push_back(text);
    }
    return out;
  }

 private:
  int id_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::pair<engine::LogLevel, std::string>> entries_;
};

}  // namespace services_test
