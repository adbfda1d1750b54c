// Test environment of the singleton bases: a headless engine, captured log lines and two
// scenes to move between.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "support/engine_fixture.h"
#include "support/log_recorder.h"

namespace core_test {

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logs_.emplace();
    game_ = std::make_unique<testing_support::HeadlessGame>();
    // Each scene holds one plain object named after it.
    for (const char* scene : {"CoreSceneA", "CoreSceneB"})
      engine::SceneManager::Register(scene, [scene] { engine::CreateObject(scene); });
    engine::SceneManager::LoadSceneNow("CoreSceneA");
  }
  void TearDown() override {
    game_.reset();
    logs_.reset();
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

  int CountLogged(engine::LogLevel level, const std::string& text) const { return logs_->Count(level, text); }
  std::vector<std::pair<engine::LogLevel, std::string>> Logs() const { return logs_->Entries(); }
  void ClearLogs() { logs_->Clear(); }

 private:
  std::unique_ptr<testing_support::HeadlessGame> game_;
  std::optional<testing_support::LogRecorder> logs_;
};

}  // namespace core_test
