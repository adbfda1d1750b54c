/*
 * Checks the bridge between game code and host functions in both directions. Game to host, a call
 * is looked up by class and method name, runs at once and returns text, and its failures surface
 * as HostError. Host to game, a message may be sent from another thread; it is queued and handed
 * to the receivers on the named object when the main thread runs its next frame, and its failures
 * end up in the log because the sender is not waiting for an answer.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/host/host_bridge.h"
#include "engine/host/host_messages.h"
#include "engine/threads/main_thread_dispatcher.h"
#include "support/log_recorder.h"

namespace {

using engine::HostArgs;
using engine::HostBridge;
using engine::HostError;

// The three classes differ on purpose: Plugin has static and instance methods, Statics has a
// static one only and so cannot be instantiated, and Activity is reached through CurrentActivity.
struct HostBridgeTest : ::testing::Test {
  HostBridge bridge;

  void SetUp() override {
    bridge.DefineStatic("cn.x.Plugin", "echo", [](const HostArgs& a) { return engine::HostArgText(a, 0); });
    bridge.DefineMethod("cn.x.Plugin", "GetName", [](const HostArgs&) { return std::string("plugin"); });
    // Throws something other than HostError, so that the bridge has to convert it.
    bridge.DefineMethod("cn.x.Plugin", "Broken", [](const HostArgs&) -> std::string {
      throw std::runtime_error("java.lang.NullPointerException");
    });
    bridge.DefineStatic("cn.x.Statics", "only", [](const HostArgs&) { return std::string("s"); });
    bridge.SetActivityClass("cn.x.Activity");
    bridge.DefineMethod("cn.x.Activity", "GetOAID", [](const HostArgs&) { return std::string("oaid"); });
  }
};

TEST_F(HostBridgeTest, CallsReachTheRegisteredMethods) {
  // Constructing the bridge was enough to make it the current one.
  EXPECT_EQ(HostBridge::Current(), &bridge);
  EXPECT_EQ(bridge.CallStatic("cn.x.Plugin", "echo", {std::string("hello")}), "hello");
  EXPECT_EQ(bridge.GetInstance("cn.x.Plugin").Call("GetName"), "plugin");
  EXPECT_EQ(bridge.CurrentActivity().Call("GetOAID"), "oaid");
  EXPECT_EQ(bridge.CurrentActivity().className(), "cn.x.Activity");
}

TEST_F(HostBridgeTest, EveryHostSideFailureIsAHostError) {
  struct Case {
    const char* what;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"unknown class", [&] { bridge.CallStatic("cn.x.Missing", "echo"); }},
      {"unknown static", [&] { bridge.CallStatic("cn.x.Plugin", "nope"); }},
      {"missing argument", [&] { bridge.CallStatic("cn.x.Plugin", "echo"); }},
      {"proxy for text", [&] { bridge.CallStatic("cn.x.Plugin", "echo", {std::shared_ptr<engine::HostProxy>()}); }},
      {"unknown method", [&] { bridge.GetInstance("cn.x.Plugin").Call("nope"); }},
      {"method throws", [&] { bridge.GetInstance("cn.x.Plugin").Call("Broken"); }},
      {"no instances", [&] { bridge.GetInstance("cn.x.Statics"); }},
      {"null object", [&] { engine::HostObject().Call("GetName"); }},
  };
  for (const Case& c : cases) EXPECT_THROW(c.call(), HostError) << c.what;
  // The loop above has already shown that this call throws, so the block checks just the text:
  // class, method, then the message of the original exception.
  try {
    bridge.GetInstance("cn.x.Plugin").Call("Broken");
  } catch (const HostError& e) {
    EXPECT_STREQ(e.what(), "cn.x.Plugin.Broken: java.lang.NullPointerException");
  }
}

TEST(HostBridgeLifetime, WithoutABridgeRequireFails) {
  {
    HostBridge bridge;
    EXPECT_EQ(&HostBridge::Require(), &bridge);
  }
  // The destructor of the inner bridge has cleared the current one, so no stale pointer is left.
  EXPECT_EQ(HostBridge::Current(), nullptr);
  EXPECT_THROW(HostBridge::Require(), HostError);
  // A bridge exists again, but without SetActivityClass it has no activity to return.
  HostBridge noActivity;
  EXPECT_THROW(noActivity.CurrentActivity(), HostError);
}

// Keeps the texts of "Ping" messages with the thread they arrived on; "Boom" throws.
class PingReceiver : public engine::Behaviour<PingReceiver>, public engine::HostMessageReceiver {
 public:
  std::vector<std::string> texts;
  std::vector<std::thread::id> threads;
  bool OnHostMessage(const std::string& method, const std::string& text) override {
    if (method == "Boom") throw std::runtime_error("receiver broke");
    // False means that this receiver does not know the method, true that it took the message. The
    // log wording below depends on that difference.
    if (method != "Ping") return false;
    texts.push_back(text);
    threads.push_back(std::this_thread::get_id());
    return true;
  }
};

TEST(HostMessages, ReachTheNamedObjectOnTheMainThreadAtTheNextFrame) {
  engine::Runtime rt;
  engine::MainThreadDispatcher dispatcher(rt);
  HostBridge bridge;
  testing_support::LogRecorder logs;
  // Two receivers sit on one object because a message goes to each of them, not just to the first.
  engine::GameObject* hub = engine::CreateObject("Hub");
  PingReceiver* first = hub->AddComponent<PingReceiver>();
  PingReceiver* second = hub->AddComponent<PingReceiver>();
  engine::CreateObject("Asleep")->AddComponent<PingReceiver>()->gameObject()->SetActive(false);

  std::thread host([&] {
    bridge.SendMessageToGame("Hub", "Ping", "{\"eventName\":\"x\"}");
    bridge.SendMessageToGame("Hub", "Boom", "");
    bridge.SendMessageToGame("Hub", "Pong", "");
    bridge.SendMessageToGame("Nobody", "Ping", "");
    bridge.SendMessageToGame("Asleep", "Ping", "");
    bridge.SendMessageToGame("Hub\nX" + std::string(100, 'y'), "Ping", "secret");
  });
  // Joining first makes it certain that the messages were sent, and lets the vectors be read
  // without a race.
  host.join();
  EXPECT_TRUE(first->texts.empty());  // nothing runs on the host's thread
  // One frame empties the whole queue, and the throwing Boom does not hold up the messages behind
  // it.
  rt.Step();
  EXPECT_EQ(first->texts, std::vector<std::string>{"{\"eventName\":\"x\"}"});
  EXPECT_EQ(second->texts, first->texts);
  ASSERT_EQ(first->threads.size(), 1u);
  EXPECT_EQ(first->threads[0], std::this_thread::get_id());

  // The exception of the first receiver does not keep the second from being called, hence two
  // errors. Pong is refused by both but gives one warning, since that is decided per message.
  EXPECT_EQ(logs.Count(engine::LogLevel::Error, "Host message Hub.Boom failed: receiver broke"), 2);  // each receiver
  EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "Host message Hub.Pong: the object has no such method; dropped"), 1);
  EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "Host message Nobody.Ping: no active object of that name; dropped"), 1);
  EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "Host message Asleep.Ping: no active object of that name; dropped"), 1);
  // A long name is cut, control characters shown as '?', the text never logged.
  const std::vector<std::string> cut = logs.Starting("Host message Hub?X" + std::string(59, 'y') + "....Ping:");
  // The name keeps 64 characters: the 5 of "Hub?X" and 59 of the 100 letters. Three of the four
  // dots mark the cut, the fourth separates the method.
  EXPECT_EQ(cut.size(), 1u);
  for (const std::string& line : logs.All()) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

}  // namespace
