// Plain-object singletons and the debug log gates.
#include <atomic>
#include <set>
#include <thread>

#include "core/core_test_env.h"
#include "core/debug_manager.h"
#include "core/debug_tool.h"
#include "core/single_instance.h"
#include "core/singleton.h"

namespace core_test {
namespace {

// Counts constructions across threads while three small singletons and two debug loggers are
// exercised. The classes below derive from the three plain-object bases and carry a value or
// counter that shows whether two accesses reached the same object. These singletons live in static
// storage and outlast a test, so the tests release them or restore their switches to keep state
// from leaking.
std::atomic<int> g_made{0};

class Counted : public SingleInstance<Counted> {
 public:
  Counted() { ++g_made; }
  int value = 0;
};

class Plain : public Singleton<Plain> {
 public:
  int value = 0;
};

class Net : public tovar::Manager<Net> {
 public:
  int inits = 0;
  void Init() override { ++inits; }
};

using PlainSingletonTest = CoreTest;

TEST_F(PlainSingletonTest, SingleInstanceMakesOneObjectEvenUnderRacingThreads) {
  // Release comes before the counter is zeroed, so an object left from earlier neither hides a
  // construction nor adds to the count.
  Counted::Release();
  g_made = 0;
  std::vector<std::thread> threads;
  std::vector<Counted*> seen(8, nullptr);
  // The vector already has its eight slots and each thread writes a different one, so the writes
  // need no lock.
  for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = Counted::Instance(); });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(g_made.load(), 1);
  // The set folds equal pointers together, so a size of 1 means all eight threads got the same
  // object.
  EXPECT_EQ(std::set<Counted*>(seen.begin(), seen.end()).size(), 1u);
  EXPECT_EQ(Counted::GetInstance(), seen[0]);

  // Release drops it; the next access builds a fresh one.
  Counted::Instance()->value = 5;
  Counted::Release();
  EXPECT_EQ(Counted::m_Instance, nullptr);
  EXPECT_EQ(Counted::Instance()->value, 0);
  // One construction from the race plus one after Release makes 2.
  EXPECT_EQ(g_made.load(), 2);
}

TEST_F(PlainSingletonTest, PlainSingletonsHandOutTheSameObject) {
  Plain::instance()->value = 3;
  EXPECT_EQ(Plain::instance()->value, 3);
  EXPECT_EQ(Plain::instance(), Plain::_instance.get());

  Net* net = Net::Instance();
  EXPECT_EQ(Net::Instance(), net);
  net->Init();
  // Init ran once on the first pointer, and the count is read through a new access, which proves
  // shared state.
  EXPECT_EQ(Net::Instance()->inits, 1);
}

TEST_F(PlainSingletonTest, DebugManagerWritesOnlyWhileItsFlagIsSet) {
  DebugManager::Release();
  DebugManager* debug = DebugManager::Instance();
  EXPECT_FALSE(debug->DEBUG);
  // Whatever was logged earlier is dropped, so an empty log proves both calls stayed silent.
  ClearLogs();
  debug->Log("quiet entry");
  debug->LogError("quiet error");
  EXPECT_TRUE(Logs().empty());

  debug->DEBUG = true;
  debug->Log("plain entry");
  debug->LogError("error entry");
  EXPECT_EQ(CountLogged(engine::LogLevel::Log, "plain entry"), 1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "error entry"), 1);
  EXPECT_EQ(Logs().size(), 2u);

  // A fresh instance starts switched off again.
  DebugManager::Release();
  EXPECT_FALSE(DebugManager::Instance()->DEBUG);
}

TEST_F(PlainSingletonTest, DebugToolWritesWhileItsSwitchIsOn) {
  EXPECT_TRUE(DebugTool::IsOpen());
  DebugTool::Log("tool log");
  DebugTool::Warning("tool warning");
  DebugTool::Error("tool error");
  DebugTool::SetOpen(false);
  DebugTool::Error("tool hidden");
  // The switch is static, so it is put back on before the checks; a later test would otherwise
  // start with a silent tool.
  DebugTool::SetOpen(true);
  EXPECT_EQ(CountLogged(engine::LogLevel::Log, "tool log"), 1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "tool warning"), 1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "tool error"), 1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "tool hidden"), 0);
}

}  // namespace
}  // namespace core_test
