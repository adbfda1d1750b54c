// Toolkit::MonoSingleton: creation on "Main", the first component wins, release on destroy.
#include "core/mono_singleton.h"

#include "core/core_test_env.h"

namespace core_test {
namespace {

class MonoProbe : public Toolkit::MonoSingleton<MonoProbe> {
 public:
  int initCalls = 0;
  int awakeCalls = 0;
  void Init() override { ++initCalls; }

 protected:
  void OnAwake() override { ++awakeCalls; }
};

using MonoSingletonTest = CoreTest;

TEST_F(MonoSingletonTest, AccessBeforeCreationMakesOneOnMainThatSurvivesSceneLoads) {
  EXPECT_TRUE(MonoProbe::instanceIsNull);
  MonoProbe* probe = MonoProbe::Instance();
  ASSERT_NE(probe, nullptr);
  EXPECT_FALSE(MonoProbe::instanceIsNull);
  EXPECT_EQ(probe->gameObject()->name(), "Main");
  EXPECT_TRUE(probe->gameObject()->dontDestroyOnLoad());
  // Created by the accessor: its Init ran once, after the creation hook.
  EXPECT_EQ(probe->awakeCalls, 1);
  EXPECT_EQ(probe->initCalls, 1);
  EXPECT_EQ(MonoProbe::Instance(), probe);
  EXPECT_EQ(probe->initCalls, 1);

  SwitchScene();
  game().Frames(2);
  EXPECT_EQ(MonoProbe::Instance(), probe);
  EXPECT_EQ(RootsNamed("Main"), 1);
}

TEST_F(MonoSingletonTest, AnExistingMainObjectIsUsedAndNotSavedAcrossLoads) {
  engine::GameObject* main = engine::CreateObject("Main");
  MonoProbe* probe = MonoProbe::Instance();
  EXPECT_EQ(probe->gameObject(), main);
  EXPECT_EQ(RootsNamed("Main"), 1);
  // The scene's own "Main" is not marked; only a created one is.
  EXPECT_FALSE(main->dontDestroyOnLoad());
}

TEST_F(MonoSingletonTest, FirstComponentCreatedWinsAndTheAccessorDoesNotInitIt) {
  auto* first = engine::CreateObject("First")->AddComponent<MonoProbe>();
  auto* second = engine::CreateObject("Second")->AddComponent<MonoProbe>();
  EXPECT_EQ(MonoProbe::s_Instance, first);
  EXPECT_EQ(MonoProbe::Instance(), first);
  // The flow controller calls Init of scene components itself.
  EXPECT_EQ(first->initCalls, 0);
  EXPECT_EQ(second->awakeCalls, 1);
  EXPECT_EQ(RootsNamed("Main"), 0);
}

TEST_F(MonoSingletonTest, DestroyingAComponentReleasesTheRegistration) {
  auto* first = engine::CreateObject("First")->AddComponent<MonoProbe>();
  auto* second = engine::CreateObject("Second")->AddComponent<MonoProbe>();

  // The duplicate going away drops the registration; the accessor finds the survivor again.
  engine::Destroy(second->gameObject());
  game().Frames(1);
  EXPECT_TRUE(MonoProbe::instanceIsNull);
  EXPECT_EQ(MonoProbe::s_Instance, nullptr);
  EXPECT_EQ(MonoProbe::Instance(), first);
  EXPECT_EQ(first->initCalls, 0);

  // The registered one going away: the accessor makes a new one on "Main".
  engine::Destroy(first->gameObject());
  game().Frames(1);
  EXPECT_TRUE(MonoProbe::instanceIsNull);
  MonoProbe* made = MonoProbe::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->name(), "Main");
  EXPECT_EQ(made->initCalls, 1);
}

TEST_F(MonoSingletonTest, ASceneComponentIsReleasedWhenItsSceneUnloads) {
  auto* scene = engine::CreateObject("Holder")->AddComponent<MonoProbe>();
  EXPECT_EQ(MonoProbe::Instance(), scene);
  SwitchScene();
  EXPECT_TRUE(MonoProbe::instanceIsNull);
  MonoProbe* made = MonoProbe::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made->gameObject()->name(), "Holder");
  EXPECT_EQ(made->initCalls, 1);
}

TEST_F(MonoSingletonTest, InactiveComponentsAreNotFound) {
  engine::GameObject* hidden = engine::CreateObject("Hidden");
  hidden->SetActive(false);
  hidden->AddComponent<MonoProbe>();
  MonoProbe* probe = MonoProbe::Instance();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->gameObject()->name(), "Main");
}

}  // namespace
}  // namespace core_test
