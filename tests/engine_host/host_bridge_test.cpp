#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/host/host_bridge.h"

namespace {

using engine::HostArgs;
using engine::HostBridge;
using engine::HostError;

struct HostBridgeTest : ::testing::Test {
  HostBridge bridge;

  void SetUp() override {
    bridge.DefineStatic("cn.x.Plugin", "echo", [](const HostArgs& a) { return engine::HostArgText(a, 0); });
    bridge.DefineMethod("cn.x.Plugin", "GetName", [](const HostArgs&) { return std::string("plugin"); });
    bridge.DefineMethod("cn.x.Plugin", "Broken", [](const HostArgs&) -> std::string {
      throw std::runtime_error("java.lang.NullPointerException");
    });
    bridge.DefineStatic("cn.x.Statics", "only", [](const HostArgs&) { return std::string("s"); });
    bridge.SetActivityClass("cn.x.Activity");
    bridge.DefineMethod("cn.x.Activity", "GetOAID", [](const HostArgs&) { return std::string("oaid"); });
  }
};

TEST_F(HostBridgeTest, CallsReachTheRegisteredMethods) {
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
  EXPECT_EQ(HostBridge::Current(), nullptr);
  EXPECT_THROW(HostBridge::Require(), HostError);
  HostBridge noActivity;
  EXPECT_THROW(noActivity.CurrentActivity(), HostError);
}

}  // namespace
