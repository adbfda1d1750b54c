/*
 * Checks how the game asks its host about the device, through the plug-in class and the helpers
 * built on it. The same queries run against three hosts: one whose settings supply the answers,
 * none at all, and one whose calls all throw. In the last two cases a query must return an empty
 * string and log one error under its own name, while the rating prompt lets the exception out. The
 * last test covers the device facts, which are read once and then shared by the whole process.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/app/app_info.h"
#include "engine/host/host_bridge.h"
#include "platform/device_info.h"
#include "platform/device_utils.h"
#include "platform/game_plugin.h"
#include "platform_test_env.h"

namespace {

using TovarGames::Utils::GamePlugin;

struct GamePluginTest : ::testing::Test {
  testing_support::TempDir dir{"kestrel-plugin"};
  platform_test::HostedGame app{dir.str()};
};

TEST_F(GamePluginTest, QueriesAnswerWhatTheHostKnows) {
  // The settings below give no language, so the host derives its tag from this: "Thai" becomes
  // "th_TH".
  host_test::ScopedLanguage env("Thai");
  app.Launch(R"({"metaData": {"TVChannelID": "googleplay"}, "androidId": "00aa11bb22cc33dd",
                 "oaid": "6a0c3ee4-1f39-4f8e-9d6b-2a7d3c1b5e90", "imei": "356938035643809"})");
  EXPECT_EQ(GamePlugin::getAndroidMetaData("TVChannelID"), "googleplay");
  // A key missing from the metadata is not an error and gives an empty string.
  EXPECT_EQ(GamePlugin::getAndroidMetaData("NoSuchKey"), "");
  EXPECT_EQ(GamePlugin::GetLanguage(), "th_TH");
  EXPECT_EQ(GamePlugin::GetOAID(), "6a0c3ee4-1f39-4f8e-9d6b-2a7d3c1b5e90");
  EXPECT_EQ(GamePlugin::GetAndroidID(), "00aa11bb22cc33dd");
  EXPECT_EQ(GamePlugin::GetIMEI(), "356938035643809");
  // Both helper classes answer with the Android ID, not with the OAID or IMEI.
  EXPECT_EQ(TovarGames::Utils::DeviceUtils::getDeviceIdfa(), "00aa11bb22cc33dd");
  EXPECT_EQ(tovar::DeviceUtils::getDeviceIdfa(), "00aa11bb22cc33dd");
  EXPECT_EQ(TovarGames::Utils::DeviceUtils::getDeviceUDID(), engine::AppInfo::deviceUniqueIdentifier());
}

// The name is the prefix a failing call logs, followed by " Error", so it must match the text used
// by the function called.
struct Query {
  const char* name;
  std::function<std::string()> call;
};

// getDeviceIdfa is listed twice because two classes have it, and both log under the same name.
std::vector<Query> Queries() {
  return {{"getAndroidMetaData", [] { return GamePlugin::getAndroidMetaData("TVChannelID"); }},
          {"GetLanguage", [] { return GamePlugin::GetLanguage(); }},
          {"GetOAID", [] { return GamePlugin::GetOAID(); }},
          {"GetAndroidID", [] { return GamePlugin::GetAndroidID(); }},
          {"GetIMEI", [] { return GamePlugin::GetIMEI(); }},
          {"getDeviceIdfa", [] { return TovarGames::Utils::DeviceUtils::getDeviceIdfa(); }},
          {"getDeviceIdfa", [] { return tovar::DeviceUtils::getDeviceIdfa(); }}};
}

TEST_F(GamePluginTest, WithoutAHostEveryQueryAnswersEmptyAndLogs) {
  app.Launch(std::nullopt, /*withHost=*/false);
  for (const Query& q : Queries()) {
    host_test::LogRecorder log;
    // Starts with a value no query returns, so the empty string checked below must have come from
    // the call.
    std::string answer = "unset";
    EXPECT_NO_THROW(answer = q.call()) << q.name;
    EXPECT_EQ(answer, "") << q.name;
    EXPECT_EQ(log.Starting(std::string(q.name) + " Error").size(), 1u) << q.name;
  }
}

TEST_F(GamePluginTest, AFailingHostMethodAnswersEmptyAndLogsTheError) {
  app.Launch(std::nullopt, /*withHost=*/false);
  // A host whose calls all fail, as a host built without the plug-in's classes would.
  engine::HostBridge broken;
  // The return type is written out because the body only throws; without it the lambda would
  // return void and not fit a method that answers a string.
  auto fail = [](const engine::HostArgs&) -> std::string {
    throw std::runtime_error("java.lang.ClassNotFoundException");
  };
  for (const char* method : {"getAndroidMetaData"}) broken.DefineStatic(GamePlugin::GamePluginClass, method, fail);
  // The definitions follow how each call is made: a static method, a method on a plug-in object,
  // and methods on the current activity. The activity's class name therefore has to be set as
  // well.
  broken.DefineMethod(GamePlugin::GamePluginClass, "GetLanguage", fail);
  broken.SetActivityClass("cn.x.Activity");
  for (const char* method : {"GetOAID", "getSecureString", "getDeviceId"})
    broken.DefineMethod("cn.x.Activity", method, fail);

  for (const Query& q : Queries()) {
    host_test::LogRecorder log;
    EXPECT_EQ(q.call(), "") << q.name;
    auto lines = log.Starting(std::string(q.name) + " Error");
    ASSERT_EQ(lines.size(), 1u) << q.name;
    EXPECT_NE(lines[0].find("java.lang.ClassNotFoundException"), std::string::npos) << lines[0];
  }
}

// Unlike the queries there is no answer to fall back on here, so a caller has to be ready for
// HostError.
TEST_F(GamePluginTest, TheRatingPromptDoesNotCatch) {
  app.Launch(std::nullopt, /*withHost=*/false);
  EXPECT_THROW(GamePlugin::showCommentPrompt(), engine::HostError);
}

TEST_F(GamePluginTest, TheRatingPromptOpensTheHostDialog) {
  app.Launch();
  app.game().Frames(1);
  GamePlugin::showCommentPrompt();
  // The dialog is checked after further frames, not directly after the call.
  app.game().Frames(2);
  EXPECT_TRUE(app.host().ratingDialog().visible());
  EXPECT_EQ(app.host().ratingDialog().timesShown(), 1);
}

TEST_F(GamePluginTest, DeviceInfoDescribesThisDevice) {
  // The facts are read once per run; fixed ids keep them the same whichever test run reads first.
  host_test::WriteFile(dir.str() + "/device-id", "3f2b8c1e-5d4a-4e6f-9a7b-1c2d3e4f5a6b\n");
  // Launched after the id file is written and before the first read of Instance in this test. The
  // line feed in the file is not part of the id.
  app.Launch(R"({"androidId": "feedfacecafebeef"})");
  const tovar::DeviceInfo* info = tovar::DeviceInfo::Instance();
  EXPECT_EQ(info->Device, "android");
  EXPECT_EQ(info->DeviceType, engine::AppInfo::deviceModel());
  EXPECT_EQ(info->DeviceVersion, engine::AppInfo::operatingSystem());
  EXPECT_EQ(info->DeviceUDID, "3f2b8c1e-5d4a-4e6f-9a7b-1c2d3e4f5a6b");
  EXPECT_EQ(info->DeviceUDID, engine::AppInfo::deviceUniqueIdentifier());
  EXPECT_EQ(info->DeviceIdfa, "feedfacecafebeef");
  EXPECT_EQ(info->AppVersion, engine::AppInfo::version());
  // Created once: later reads give the same facts.
  EXPECT_EQ(tovar::DeviceInfo::Instance(), info);
}

}  // namespace
