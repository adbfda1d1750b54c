// Test environment of the brick suites: a headless engine at the game's 30 frames per
// second, the brick container (BricksFactoryManager), a landing-effect pool, the debug log
// switched on and captured.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/debug_manager.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "feedback/object_pool.h"
#include "flow/game_manager.h"
#include "player/game_data_manager.h"
#include "shooter/brick.h"
#include "shooter/bricks_factory_manager.h"
#include "skins/config_manager_by_new_game.h"
#include "support/engine_fixture.h"
#include "support/log_recorder.h"

namespace bricks_test {

inline constexpr float kFrame = 1.0f / 30.0f;

class BrickEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::SetTargetFrameRate(30);
    DebugManager::Instance()->DEBUG = true;
    logs_.emplace();
    // The flow controller starts the game's singletons up when it is made: first, so that the
    // tests' own settings stay.
    GameManager::Instance();
    container_ = engine::CreateObject("Bricks");
    factory_ = container_->AddComponent<BricksFactoryManager>();
    engine::GameObject* poolObject = engine::CreateObject("Pool");
    pool_ = poolObject->AddComponent<ObjectPool>();
    pool_->prefab = engine::CreateTemplate("Landing");
  }
  void TearDown() override {
    logs_.reset();
    DebugManager::Instance()->DEBUG = false;
  }

  bool Logged(const std::string& text) const { return logs_->Has(text); }
  // A brick made by the factory and put at once at its slot, as a reloaded board does.
  Brick* PlacedBrick(int array, int index, int number, int maxvalue = 8192) {
    Brick* brick = factory_->CreateBrick(array, index, number, maxvalue);
    if (brick) brick->transform().localPosition = Brick::SlotPosition(array, index);
    return brick;
  }
  void Seconds(float s) { game_.Seconds(s); }
  void Frames(int n) { game_.Frames(n); }

  testing_support::HeadlessGame game_;
  engine::GameObject* container_ = nullptr;
  BricksFactoryManager* factory_ = nullptr;
  ObjectPool* pool_ = nullptr;
  std::optional<testing_support::LogRecorder> logs_;
};

inline void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 0.01f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace bricks_test
