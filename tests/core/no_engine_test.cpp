// The scene-object singletons asked for while no engine runs: nullptr and a log line, no crash.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/global_instance_manager.h"
#include "core/global_object.h"
#include "core/mono_singleton.h"
#include "core/singleton_component.h"
#include "core/tovar_singleton_component.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "support/log_recorder.h"

namespace core_test {
namespace {

// Four empty singleton classes, one per base template under test, are asked for an instance while
// no engine is running, and GlobalInstanceManager is asked alongside them. The fixture starts a
// log recorder before the test and looks up whole log lines in it, so a null answer can be checked
// together with the message that goes with it. The classes carry no members because the behaviour
// under test sits in their bases.
class LoneMono : public Toolkit::MonoSingleton<LoneMono> {};
class LoneGame : public TovarGames::Singleton::SingletonComponent<LoneGame> {};
class LoneTovar : public tovar::SingletonComponent<LoneTovar> {};
class LoneGlobal : public tovar::GlobalObject<LoneGlobal> {};

class NoEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here ends the set-up and skips the test body, so the checks never run
    // against a live engine.
    ASSERT_EQ(engine::Runtime::Current(), nullptr);
    logs_.emplace();
  }
  void TearDown() override {
    logs_.reset();
    // The template registry is static and outlives the test, so the entry registered in the body
    // is dropped here.
    engine::Resources::ClearTemplates();
  }
  // line is "<level>: <text>".
  bool Logged(const std::string& line) const {
    // The whole line must match, level included: a text logged as a warning is not found under
    // "error: ".
    for (const auto& [level, text] : logs_->Entries())
      if (std::string(engine::LogLevelName(level)) + ": " + text == line) return true;
    return false;
  }

 private:
  std::optional<testing_support::LogRecorder> logs_;
};

TEST_F(NoEngineTest, AccessorsAnswerNullAndSaySo) {
  EXPECT_EQ(LoneMono::Instance(), nullptr);
  EXPECT_TRUE(LoneMono::instanceIsNull);
  EXPECT_TRUE(Logged("error: MonoSingleton<LoneMono>: no object to attach to"));

  EXPECT_EQ(LoneGame::Instance(), nullptr);
  EXPECT_FALSE(LoneGame::IsInstantiated());
  EXPECT_TRUE(Logged("log: Create singleton object: LoneGame"));
  EXPECT_TRUE(Logged("warning: Can't find singleton object: LoneGame"));
  EXPECT_TRUE(Logged("error: Can't create singleton object: LoneGame"));

  EXPECT_EQ(LoneTovar::Instance(), nullptr);
  EXPECT_EQ(LoneTovar::_instance, nullptr);

  EXPECT_EQ(GlobalInstanceManager::Instance(), nullptr);
  EXPECT_TRUE(Logged("error: GlobalInstanceManager: no object to attach to"));

  // A template exists but there is no scene to copy it into.
  std::shared_ptr<engine::GameObject> tree = engine::CreateTemplate("LoneGlobal");
  tree->AddComponent<LoneGlobal>();
  engine::Resources::RegisterTemplate("LoneGlobal", tree);
  EXPECT_EQ(LoneGlobal::GetInstance(), nullptr);
  EXPECT_EQ(LoneGlobal::s_instance, nullptr);
}

}  // namespace
}  // namespace core_test
