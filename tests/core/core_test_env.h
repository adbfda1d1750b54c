// Test environment of the singleton bases: a headless engine, captured log lines and two
// scenes to move between.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "support/engine_fixture.h"

namespace core_test {

struct LogLine {
  engine::LogLevel level = engine::LogLevel::Log;
  std::string text;
};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logId_ = engine::Log::Subscribe([this](engine::LogLevel level, const std::string& text) {
      std::lock_guard lock(logMutex_);
      logs_.push_back({level, text});
    });
    game_ = std::make_unique<testing_support::HeadlessGame>();
    // Each scene holds one plain object named after it.
    for (const char* scene : {"CoreSceneA", "CoreSceneB"})
      engine::SceneManager::Register(scene, [scene] { engine::CreateObject(scene); });
    engine::SceneManager::LoadSceneNow("CoreSceneA");
  }
  void TearDown() override {
    game_.reset();
    engine::Log::Unsubscribe(logId_);
  }

  testing_support::HeadlessGame& game() { return *game_; }
  // Loads the other test scene now; surviving objects stay.
  void SwitchScene() {
    engine::SceneManager::LoadSceneNow(engine::SceneManager::activeScene() == "CoreSceneA" ? "CoreSceneB"
                                                                                            : "CoreSceneA");
  }
  // Number of active objects at the root with this name.
  static int RootsNamed(const std::string& name) {
    int count = 0;
    for (engine::GameObject* root : engine::RootObjects())
      if (root->name() == name && !root->destroyed()) ++count;
    return count;
  }

  int CountLogged(engine::LogLevel level, const std::string& text) {
    std::lock_guard lock(logMutex_);
    int count = 0;
    for (const LogLine& line : logs_)
      if (line.level == level && line.text == text) ++count;
    return count;
  }
  std::vector<LogLine> Logs() {
    std::lock_guard lock(logMutex_);
    return logs_;
  }
  void ClearLogs() {
    std::lock_guard lock(logMutex_);
    logs_.clear();
  }

 private:
  std::unique_ptr<testing_support::HeadlessGame> game_;
  int logId_ = 0;
  std::mutex logMutex_;
  std::vector<LogLine> logs_;
};

}  // namespace core_test
