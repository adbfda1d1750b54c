// tovar::GlobalObject copied from its template, and GlobalInstanceManager.
#include "core/global_instance_manager.h"

#include "core/core_test_env.h"
#include "core/global_object.h"
#include "engine/resources/resources.h"

namespace core_test {
namespace {

// Checks how the two kinds of global object come into being and outlive scene loads. LangProbe
// stands in for a GlobalObject type: a test registers a template under its name, and the first
// GetInstance copies that template below a "GameManagers" root, which later calls and scene
// switches must leave single. GlobalInstanceManager needs no template here; its Do call comes
// before the scene switch that the tagged objects have to survive.
class LangProbe : public tovar::GlobalObject<LangProbe> {
 public:
  // Zero unless copied from the template, which sets 7, so reading 7 proves where the instance
  // came from.
  int setting = 0;
};

class GlobalObjectTest : public CoreTest {
 protected:
  // Templates are dropped first, while the headless game still exists; the base TearDown destroys
  // it.
  void TearDown() override {
    engine::Resources::ClearTemplates();
    CoreTest::TearDown();
  }
  // A template named after the probe type, carrying a probe (or not) and one child.
  void RegisterTemplate(bool withProbe) {
    std::shared_ptr<engine::GameObject> tree = engine::CreateTemplate("LangProbe");
    if (withProbe) tree->AddComponent<LangProbe>()->setting = 7;
    engine::CreateObject("Label", tree.get());
    engine::Resources::RegisterTemplate("LangProbe", tree);
  }
};

constexpr const char* kNoTemplate = "GlobalObject<LangProbe>: template LangProbe not found";

TEST_F(GlobalObjectTest, FirstAccessCopiesTheTemplateUnderASurvivingHolder) {
  RegisterTemplate(true);
  LangProbe* probe = LangProbe::GetInstance();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->setting, 7);
  engine::GameObject* holder = probe->gameObject()->parent();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->name(), "GameManagers");
  EXPECT_TRUE(holder->dontDestroyOnLoad());
  EXPECT_EQ(probe->gameObject()->name(), "LangProbe");
  EXPECT_NE(probe->gameObject()->Find("Label"), nullptr);
  EXPECT_EQ(LangProbe::GetInstance(), probe);

  SwitchScene();
  game().Frames(1);
  EXPECT_EQ(LangProbe::GetInstance(), probe);
  EXPECT_EQ(RootsNamed("GameManagers"), 1);
  // One child means that neither the repeated access nor the scene switch added another copy.
  EXPECT_EQ(holder->childCount(), 1);
}

TEST_F(GlobalObjectTest, MissingTemplateOrProbeIsAnErrorNamingTheType) {
  // No template at all, then a template without the probe component: both must give the same
  // error. Clearing the logs on each pass keeps the expected count at 1.
  for (bool registered : {false, true}) {
    SCOPED_TRACE(registered);
    engine::Resources::ClearTemplates();
    if (registered) RegisterTemplate(false);
    ClearLogs();
    EXPECT_EQ(LangProbe::GetInstance(), nullptr);
    EXPECT_EQ(CountLogged(engine::LogLevel::Error, kNoTemplate), 1);
    // A failed lookup must not leave an empty holder behind.
    EXPECT_EQ(RootsNamed("GameManagers"), 0);
  }
}

TEST_F(GlobalObjectTest, AnExistingHolderIsReusedAndADestroyedCopyIsForgotten) {
  RegisterTemplate(true);
  engine::GameObject* holder = engine::CreateObject("GameManagers");
  LangProbe* probe = LangProbe::GetInstance();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->gameObject()->parent(), holder);
  EXPECT_EQ(RootsNamed("GameManagers"), 1);

  engine::Destroy(probe->gameObject());
  // The frame lets the destruction take effect before the static pointer is checked.
  game().Frames(1);
  EXPECT_EQ(LangProbe::s_instance, nullptr);
  LangProbe* again = LangProbe::GetInstance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->gameObject()->parent(), holder);
}

using GlobalInstanceManagerTest = CoreTest;

TEST_F(GlobalInstanceManagerTest, KeepsTheRedCanvasAndTaggedObjectsAcrossScenes) {
  engine::GameObject* red = engine::CreateObject("RedCanvas");
  red->SetTag("RedCanvas");
  engine::GameObject* keep1 = engine::CreateObject("Keep1");
  keep1->SetTag("DontDestroy");
  engine::GameObject* keep2 = engine::CreateObject("Keep2");
  keep2->SetTag("DontDestroy");
  // The untagged control: it has to vanish with its scene, while the tagged objects stay.
  engine::CreateObject("Scene only");

  GlobalInstanceManager* manager = GlobalInstanceManager::Instance();
  ASSERT_NE(manager, nullptr);
  manager->Do();
  EXPECT_EQ(manager->gameObject()->name(), "Global");
  EXPECT_EQ(CountLogged(engine::LogLevel::Log, "构造被调用"), 1);
  EXPECT_EQ(GlobalInstanceManager::Instance(), manager);
  // Still one line after a second access, so the manager was not constructed again.
  EXPECT_EQ(CountLogged(engine::LogLevel::Log, "构造被调用"), 1);

  SwitchScene();
  game().Frames(1);
  for (const char* name : {"RedCanvas", "Keep1", "Keep2", "Global"}) EXPECT_EQ(RootsNamed(name), 1) << name;
  EXPECT_EQ(RootsNamed("Scene only"), 0);
  EXPECT_EQ(GlobalInstanceManager::Instance(), manager);
  EXPECT_EQ(RootsNamed("Global"), 1);
}

}  // namespace
}  // namespace core_test
