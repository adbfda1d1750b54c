// Shared pieces of the configuration suites.
//
//   config_test::ReadFile(path), WriteFile(path, text), Fixture(name)   tests/fixtures/config/<name>
//   config_test::PackagedAssets()          the game's assets folder
//   config_test::TestAssets assets;        a temporary assets root: every packaged folder but
//                                          Configs linked in; Configs written by the test;
//                                          Resources points at it until destruction
//     assets.WriteGameConfig(text), RemoveGameConfig(), WriteAppConfig(text)
//   config_test::LogCapture logs;          every log line with the game time it was written at
//     logs.Lines(), Count(text), TimesOf(prefix), Has(text)
//   config_test::HostObject                an empty component to run routines on
//   config_test::RecordingTracker          a tracker that keeps every event with its game time
//   config_test::ResetConfigState()        forgets the loader, the published configuration and
//                                          the application configuration
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "config/app_config.h"
#include "config/config_manager.h"
#include "config/game_config.h"
#include "config/game_config_helper.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "support/file_text.h"
#include "support/recording_tracker.h"
#include "support/temp_dir.h"
#include "tracking/data_tracker.h"

namespace config_test {

using testing_support::ReadFile;
using testing_support::WriteFile;

inline std::filesystem::path Fixture(const std::string& name) {
  return std::filesystem::path(KESTREL_FIXTURES_DIR) / "config" / name;
}

inline std::filesystem::path PackagedAssets() {
  const char* env = std::getenv("KESTREL_ASSETS");
  return std::filesystem::path(env && *env ? env : KESTREL_ASSETS_DIR);
}

class TestAssets {
 public:
  TestAssets() : dir_("kestrel-config-assets") {
    for (const auto& entry : std::filesystem::directory_iterator(PackagedAssets()))
      if (entry.path().filename() != "Configs")
        std::filesystem::create_directory_symlink(entry.path(), dir_.path() / entry.path().filename());
    std::filesystem::create_directories(dir_.path() / "Configs" / "GameConfig");
    engine::Resources::SetRoot(dir_.str());
  }
  ~TestAssets() { engine::Resources::SetRoot(""); }
  TestAssets(const TestAssets&) = delete;
  TestAssets& operator=(const TestAssets&) = delete;

  void WriteGameConfig(const std::string& text) const { WriteFile(GameConfigPath(), text); }
  void RemoveGameConfig() const { std::filesystem::remove(GameConfigPath()); }
  void WriteAppConfig(const std::string& text) const { WriteFile(dir_.path() / "Configs" / "AppConfig.json", text); }
  std::filesystem::path GameConfigPath() const { return dir_.path() / "Configs" / "GameConfig" / "GameConfig.json"; }
  const std::filesystem::path& root() const { return dir_.path(); }

 private:
  testing_support::TempDir dir_;
};

struct LogLine {
  double time = -1.0;  // game time; -1 when written off the main thread
  engine::LogLevel level = engine::LogLevel::Log;
  std::string text;
};

class LogCapture {
 public:
  LogCapture() : main_(std::this_thread::get_id()) {
    id_ = engine::Log::Subscribe([this](engine::LogLevel level, const std::string& text) {
      const engine::Runtime* runtime = engine::Runtime::Current();
      const double time = std::this_thread::get_id() == main_ && runtime ? runtime->time : -1.0;
      std::lock_guard lock(mutex_);
      lines_.push_back({time, level, text});
    });
  }
  ~LogCapture() { engine::Log::Unsubscribe(id_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (const LogLine& line : Lines())
      if (line.text.find(text) != std::string::npos) ++n;
    return n;
  }
  bool Has(const std::string& text) const { return Count(text) > 0; }
  // Game times of the lines starting with prefix.
  std::vector<double> TimesOf(const std::string& prefix) const {
    std::vector<double> times;
    for (const LogLine& line : Lines())
      if (line.text.rfind(prefix, 0) == 0) times.push_back(line.time);
    return times;
  }
  // Index of the first line starting with prefix, -1 when none.
  int IndexOf(const std::string& prefix) const {
    const std::vector<LogLine> lines = Lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].text.rfind(prefix, 0) == 0) return static_cast<int>(i);
    return -1;
  }

 private:
  std::thread::id main_;
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  int id_ = 0;
};

class HostObject : public engine::Behaviour<HostObject> {};

using testing_support::RecordingTracker;
using testing_support::TrackedEvent;

inline void ResetConfigState() {
  TovarGames::Config::ConfigManager<NewLogic::Config::GameConfig>::Release();
  TovarGames::Config::GameConfigHelper::Clear();
  TovarGames::Config::AppConfig::Reset();
}

}  // namespace config_test
