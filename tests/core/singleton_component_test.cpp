// The two scene-object singletons: TovarGames::Singleton::SingletonComponent and
// tovar::SingletonComponent.
#include "core/singleton_component.h"

#include "core/core_test_env.h"
#include "core/tovar_singleton_component.h"

namespace core_test {
namespace {

// Two probe components count their creation hooks while the tests drive both scene-object
// singletons through first access, scene switches, duplicates and destruction. The first kind
// creates a persistent object, destroys duplicates and can be created again after its object is
// gone. The second adopts a component found in the scene, complains about two, and refuses to
// return after destruction until a new component clears its static flag. Log counts tell a
// creation by the accessor from a component added by hand.
class GameProbe : public TovarGames::Singleton::SingletonComponent<GameProbe> {
 public:
  int awakeCalls = 0;

 protected:
  void OnAwake() override { ++awakeCalls; }
};

class TovarProbe : public tovar::SingletonComponent<TovarProbe> {
 public:
  int awakeCalls = 0;

 protected:
  void OnAwake() override { ++awakeCalls; }
};

class SingletonComponentTest : public CoreTest {
 protected:
  void SetUp() override {
    // The base set-up comes first; the flag is then cleared because Instance() answers null while
    // it is set.
    CoreTest::SetUp();
    // The quitting flag outlives the previous test's engine.
    TovarProbe::applicationIsQuitting = false;
  }
};

// The text has to match to the letter, including the two spaces before the dash.
constexpr const char* kTooMany =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
    "scene might fix it.";
constexpr const char* kAfterQuit =
    "[Singleton] Instance 'TovarProbe' already destroyed on application quit. Won't create again - returning null.";

TEST_F(SingletonComponentTest, GameSingletonIsCreatedOnFirstAccessAndSurvivesSceneLoads) {
  EXPECT_FALSE(GameProbe::IsInstantiated());
  GameProbe* probe = GameProbe::Instance();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(CountLogged(engine::LogLevel::Log, "Create singleton object: GameProbe"), 1);
  EXPECT_TRUE(GameProbe::IsInstantiated());
  EXPECT_EQ(probe->gameObject()->name(), "GameProbe");
  EXPECT_TRUE(probe->gameObject()->dontDestroyOnLoad());
  EXPECT_EQ(probe->awakeCalls, 1);
  // With an instance in place, CreateInstance hands back that one instead of building a second.
  EXPECT_EQ(GameProbe::CreateInstance(), probe);

  SwitchScene();
  game().Frames(1);
  EXPECT_EQ(GameProbe::Instance(), probe);
  EXPECT_EQ(RootsNamed("GameProbe"), 1);
  // Still one creation line after the scene switch, so the pointer above belongs to the first
  // object and not to a rebuilt one.
  EXPECT_EQ(CountLogged(engine::LogLevel::Log, "Create singleton object: GameProbe"), 1);
}

TEST_F(SingletonComponentTest, GameSingletonDestroysADuplicateAtCreation) {
  // The component is added by hand, without going through the accessor, so no creation line is
  // logged; the count of 0 at the end relies on this.
  auto* first = engine::CreateObject("Scene copy")->AddComponent<GameProbe>();
  // A scene component registers itself at creation and is kept across loads.
  EXPECT_TRUE(GameProbe::IsInstantiated());
  EXPECT_TRUE(first->gameObject()->dontDestroyOnLoad());
  EXPECT_TRUE(first->CheckInstance());

  engine::GameObject* other = engine::CreateObject("Second copy");
  auto* second = other->AddComponent<GameProbe>();
  // The duplicate's creation hook does not run and the component goes at the end of the frame.
  EXPECT_EQ(second->awakeCalls, 0);
  // The duplicate is already marked destroyed, yet it stays attached to its object until the frame
  // below has run.
  EXPECT_TRUE(second->destroyed());
  EXPECT_FALSE(other->dontDestroyOnLoad());
  game().Frames(1);
  // The duplicate component is gone from its object, while the first one keeps its place and its
  // single hook call.
  EXPECT_EQ(other->GetComponent<GameProbe>(), nullptr);
  EXPECT_EQ(GameProbe::Instance(), first);
  EXPECT_EQ(first->awakeCalls, 1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Log, "Create singleton object: GameProbe"), 0);
}

TEST_F(SingletonComponentTest, GameSingletonForgetsADestroyedInstance) {
  GameProbe* probe = GameProbe::Instance();
  engine::Destroy(probe->gameObject());
  // Destruction takes effect at the end of a frame, so one must run before the singleton can be
  // seen as gone.
  game().Frames(1);
  EXPECT_FALSE(GameProbe::IsInstantiated());
  // The first creation logged the same line; clearing makes the count of 1 below belong to the
  // second creation.
  ClearLogs();
  GameProbe* again = GameProbe::Instance();
  ASSERT_NE(again, nullptr);
  // The counter belongs to the object, so 1 means a new component whose hook ran once, not the old
  // one reused.
  EXPECT_EQ(again->awakeCalls, 1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Log, "Create singleton object: GameProbe"), 1);
}

TEST_F(SingletonComponentTest, TovarSingletonIsCreatedOnceOnANamedSurvivingObject) {
  TovarProbe* probe = TovarProbe::Instance();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->gameObject()->name(), "(singleton) TovarProbe");
  EXPECT_TRUE(probe->gameObject()->dontDestroyOnLoad());
  EXPECT_EQ(probe->awakeCalls, 1);
  EXPECT_EQ(TovarProbe::Instance(), probe);
  SwitchScene();
  game().Frames(1);
  EXPECT_EQ(TovarProbe::Instance(), probe);
  EXPECT_EQ(RootsNamed("(singleton) TovarProbe"), 1);
}

TEST_F(SingletonComponentTest, TovarSingletonTakesTheSceneComponentAndComplainsAboutTwo) {
  auto* only = engine::CreateObject("Pool")->AddComponent<TovarProbe>();
  EXPECT_EQ(TovarProbe::Instance(), only);
  // An adopted component keeps its scene lifetime; the object that the accessor creates itself is
  // the one marked to survive loads.
  EXPECT_FALSE(only->gameObject()->dontDestroyOnLoad());
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, kTooMany), 0);

  // With two in the scene and none taken yet: the error, and the first found is kept.
  TovarProbe::_instance = nullptr;
  engine::CreateObject("Pool copy")->AddComponent<TovarProbe>();
  EXPECT_EQ(TovarProbe::Instance(), only);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, kTooMany), 1);
  // Both accesses were served from the scene, so no object with the accessor's own name was
  // created.
  EXPECT_EQ(RootsNamed("(singleton) TovarProbe"), 0);
}

TEST_F(SingletonComponentTest, TovarSingletonRefusesToComeBackAfterItWasDestroyed) {
  TovarProbe* probe = TovarProbe::Instance();
  engine::Destroy(probe->gameObject());
  game().Frames(1);
  EXPECT_TRUE(TovarProbe::applicationIsQuitting);
  // No pointer to the destroyed component is kept.
  EXPECT_EQ(TovarProbe::_instance, nullptr);
  // The flag is still set, so this access logs the warning and returns null instead of creating an
  // object.
  EXPECT_EQ(TovarProbe::Instance(), nullptr);
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, kAfterQuit), 1);
  // The refusal leaves nothing behind in the scene.
  EXPECT_EQ(RootsNamed("(singleton) TovarProbe"), 0);

  // A new component clears the flag; the accessor finds it.
  auto* fresh = engine::CreateObject("Fresh")->AddComponent<TovarProbe>();
  EXPECT_FALSE(TovarProbe::applicationIsQuitting);
  EXPECT_EQ(TovarProbe::Instance(), fresh);
}

}  // namespace
}  // namespace core_test
