// The error reporter: what it sends, how often, and only once the configuration allows it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "config/game_config.h"
#include "config/game_config_helper.h"
#include "engine/log/log.h"
#include "reward/net/error_report.h"
#include "reward/net/server_settings.h"
#include "reward_test_env.h"
#include "support/log_recorder.h"

namespace reward_test {
namespace {

using TovarGames::Net::ErrorReport;

class ErrorReporter : public ::testing::Test {
 protected:
  void SetUp() override {
    // Nothing leaves the test: no error-report server.
    TovarGames::Net::ServerSettings::Set({});
    ErrorReport::DoSomething();
  }
  int Sent() const { return static_cast<int>(logs_.Starting("错误日志汇报:").size()); }
  static void Publish(bool openErrorReport) {
    auto config = std::make_shared<NewLogic::Config::GameConfig>();
    config->openErrorReport = openErrorReport;
    TovarGames::Config::GameConfigHelper::SetGameConfig(config);
  }

  RewardWorld world_;
  testing_support::LogRecorder logs_;
};

TEST_F(ErrorReporter, SendsAnErrorOnceAndNotWithinATenthOfASecondOfTheLastOne) {
  const struct {
    double at;
    const char* condition;
    bool sent;
  } errors[] = {
      {100.0, "A", true},    // the first
      {100.0625, "B", false},     // 0.06 s after A
      {100.1640625, "C", true},   // just over 0.1 s after B: the gap counts from the last error seen
      {160.0, "A", false},   // A again a minute later: once per run
      {161.0, "B", true},    // B was never sent
  };
  int expected = 0;
  for (const auto& e : errors) {
    ErrorReport::AddError(e.condition, "", e.at);
    expected += e.sent ? 1 : 0;
    EXPECT_EQ(Sent(), expected) << e.condition << " at " << e.at;
  }
}

TEST_F(ErrorReporter, TheReportCarriesThePackageAndVersionButNoDeviceId) {
  const std::string text = ErrorReport::ReportText("it broke", "at frame 3");
  EXPECT_EQ(text.rfind("APPIdentifier:com.kestrel.game\nAppVersion:1.0.0\nTime:", 0), 0u) << text;
  EXPECT_NE(text.find("\nErrorCondition:it broke\nErrorStackTraceat frame 3\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("UDID"), std::string::npos);
  EXPECT_EQ(text.find("IMEI"), std::string::npos);
  EXPECT_EQ(text.find(engine::AppInfo::deviceUniqueIdentifier()), std::string::npos);
}

TEST_F(ErrorReporter, OnlyErrorsAfterAPublishedConfigurationThatAllowsThem) {
  engine::Log::Error("before any configuration");
  Publish(false);
  engine::Log::Error("reports switched off");
  EXPECT_EQ(Sent(), 0);
  Publish(true);
  engine::Log::Warning("a warning");
  engine::Log::Error("an error");
  EXPECT_EQ(Sent(), 1);
  EXPECT_FALSE(logs_.Starting("错误日志汇报:APPIdentifier").empty());

  // From another thread it is reported on the main thread, next frame.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));  // the gap is real time
  std::thread([] { engine::Log::Exception("from a worker"); }).join();
  EXPECT_EQ(Sent(), 1);
  world_.game().Frames(2);
  EXPECT_EQ(Sent(), 2);
}

}  // namespace
}  // namespace reward_test
