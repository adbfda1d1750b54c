// The desktop analytics SDKs: one JSON line per call once started with a key, nothing without
// one, the host's RangersAppLog class, the Adjust component, and frames that never wait.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/analytics/adjust_behaviour.h"
#include "engine/analytics/desktop_analytics.h"
#include "engine/core/runtime.h"
#include "engine/host/host_bridge.h"
#include "engine_analytics/fifo_reader.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::analytics::AdjustConfig;
using engine::analytics::AdjustEvent;
using engine::analytics::DesktopAnalytics;
using nlohmann::json;

// 2024-06-10T18:00:00Z, one millisecond later at every reading.
struct SteppingClock {
  engine::WallTime now = engine::WallTime(std::chrono::seconds(1718042400));
  // The step is added before the value is returned, so the first reading ends in .001 and no two
  // readings are equal. The time checks below rely on both.
  engine::WallTime operator()() { return now += std::chrono::milliseconds(1); }
};

// Member order matters here. Make() runs as the initializer of sdks and hands out the folder, the
// bridge pointer and a clock lambda that captures the fixture, so those members stand above it.
// Destruction goes in reverse, so the SDKs are gone before the bridge and the folder they use.
struct Analytics : ::testing::Test {
  testing_support::TempDir dir;
  engine::HostBridge bridge;
  SteppingClock clock;
  std::unique_ptr<DesktopAnalytics> sdks = Make();

  std::unique_ptr<DesktopAnalytics> Make() {
    return std::make_unique<DesktopAnalytics>(engine::analytics::DesktopAnalyticsOptions{
        .dataDir = dir.str(), .clock = [this] { return clock(); }, .bridge = &bridge});
  }

  // Every line of one file, parsed (a line that does not parse fails the test).
  std::vector<json> Read(const std::string& file) {
    // Lines are written in the background, so the file may lag behind the calls until this
    // returns.
    sdks->Flush();
    std::vector<json> out;
    std::istringstream in(testing_support::ReadFile(dir.path() / "analytics" / file));
    for (std::string line; std::getline(in, line);) {
      // The false argument turns off parse exceptions. A broken line then comes back as a
      // discarded value, and the check below can print its text instead of ending the test with a
      // throw.
      json parsed = json::parse(line, nullptr, false);
      EXPECT_FALSE(parsed.is_discarded()) << line;
      out.push_back(parsed);
    }
    return out;
  }

  // "Operation {arguments}" for each line, in order.
  std::vector<std::string> Calls(const std::string& file) {
    std::vector<std::string> out;
    // The default json type keeps object keys sorted, so dump() gives the same text whatever order
    // the arguments were written in. The expected strings therefore list keys alphabetically, such
    // as ScreenHeight before ScreenWidth, although the call passes the width first.
    for (const json& line : Read(file)) out.push_back(line["operation"].get<std::string>() + " " + line["arguments"].dump());
    return out;
  }
};

// Drives five SDKs through a typical start, then compares each file with the full list of expected
// calls, so an extra line fails as surely as a missing one.
TEST_F(Analytics, AStartUpWritesOneLinePerCallOfEachSdk) {
  auto& td = sdks->talkingData();
  td.OnEvent("Early");  // before the start: the SDK drops it
  // A setting made before the start is held, not dropped like the event above: it is expected as
  // the first line of the file, ahead of Start.
  td.SetLogEnabled(true);
  td.Start("td-key", "official");
  td.OnResume();
  td.SetExceptionReportEnabled(true);
  td.OnEvent("EnterGame", "u1", {{"ScreenWidth", "450"}, {"ScreenHeight", "800"}});
  // With no label and no parameters, both keys are expected to be absent from the line, not
  // present with empty values.
  td.OnEvent("Base_Click");

  std::vector<std::string> adjustLog;
  auto& adjust = sdks->adjust();
  // Sent before the start, so it must leave neither a line in the file nor a message in adjustLog.
  adjust.TrackEvent(AdjustEvent("Early"));
  adjust.Start(AdjustConfig{.appToken = "adj-token",
                            .environment = engine::analytics::AdjustEnvironment::Production,
                            .logLevel = engine::analytics::AdjustLogLevel::Debug,
                            .logDelegate = [&](const std::string& line) { adjustLog.push_back(line); }});
  AdjustEvent login("login");
  login.AddPartnerParameter("idfa", "account-1");
  adjust.TrackEvent(login);

  auto& af = sdks->appsFlyer();
  af.SetDevKey("af-key");
  af.SetAppId("com.kestrel.game");
  af.Start("af-key", "AppsFlyerTrackerCallbacks");
  af.SendRichEvent("Level", {{"level", "3"}});

  // This SDK is reached by class and method name over the bridge, with strings as arguments. The
  // file is expected to show the operation as SetEnableLog and the text "true" as a JSON boolean.
  bridge.CallStatic(DesktopAnalytics::kRangersAppLogPlugin, "Init", {std::string("ral-id"), std::string("default")});
  bridge.CallStatic(DesktopAnalytics::kRangersAppLogPlugin, "setEnableLog", {std::string("true")});
  bridge.CallStatic(DesktopAnalytics::kRangersAppLogPlugin, "setEnablePlay", {std::string("false")});
  sdks->trackingIO().Init("tio-key", "official");

  EXPECT_EQ(Calls("talkingdata.jsonl"),
            (std::vector<std::string>{
                R"(SetLogEnabled {"enabled":true})",
                R"(Start {"appKey":"td-key","channelId":"official"})",
                R"(OnResume {})",
                R"(SetExceptionReportEnabled {"enabled":true})",
                R"(OnEvent {"eventId":"EnterGame","label":"u1","parameters":{"ScreenHeight":"800","ScreenWidth":"450"}})",
                R"(OnEvent {"eventId":"Base_Click"})",
            }));
  EXPECT_EQ(Calls("adjust.jsonl"),
            (std::vector<std::string>{
                R"(Start {"appToken":"adj-token","environment":"production","logLevel":"debug"})",
                R"(TrackEvent {"eventToken":"login","partnerParameters":{"idfa":"account-1"}})",
            }));
  EXPECT_EQ(adjustLog, (std::vector<std::string>{"Adjust desktop stand-in started (production)", "Event tracked: login"}));
  EXPECT_EQ(Calls("appsflyer.jsonl"),
            (std::vector<std::string>{
                R"(SetDevKey {"devKey":"af-key"})",
                R"(SetAppId {"appId":"com.kestrel.game"})",
                R"(Start {"callbackObjectName":"AppsFlyerTrackerCallbacks","devKey":"af-key"})",
                R"(SendRichEvent {"eventName":"Level","parameters":{"level":"3"}})",
            }));
  EXPECT_EQ(Calls("rangersapplog.jsonl"),
            (std::vector<std::string>{
                R"(Init {"appId":"ral-id","channel":"default"})",
                R"(SetEnableLog {"enabled":true})",
                R"(SetEnablePlay {"enabled":false})",
            }));
  EXPECT_EQ(Calls("trackingio.jsonl"), (std::vector<std::string>{R"(Init {"appKey":"tio-key","channelId":"official"})"}));

  // Each line: time (UTC, milliseconds), SDK, operation, arguments, in that order. A setting
  // held until the start keeps the time it was made at.
  const std::vector<json> lines = Read("talkingdata.jsonl");
  const std::string text = testing_support::ReadFile(dir.path() / "analytics" / "talkingdata.jsonl");
  std::vector<std::string> keys;
  // The order of keys on disk is checked here, which the sorting json type would hide.
  // ordered_json keeps them as they appear in the text, and cutting at the first newline gives it
  // one whole object.
  const nlohmann::ordered_json first = nlohmann::ordered_json::parse(text.substr(0, text.find('\n')));
  for (const auto& item : first.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"time", "sdk", "operation", "arguments"}));
  EXPECT_EQ(lines[0]["sdk"], "TalkingData");
  // The first clock reading belongs to SetLogEnabled, so neither building the SDKs nor the dropped
  // early event may have read the clock. Start takes the second reading, .002.
  EXPECT_EQ(lines[0]["time"], "2024-06-10T18:00:00.001Z");
  EXPECT_EQ(lines[1]["time"], "2024-06-10T18:00:00.002Z");
  // The timestamps have a fixed width with the largest unit first, so comparing them as strings
  // compares the times.
  for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_LT(lines[i - 1]["time"], lines[i]["time"]);
}

struct KeyCase {
  std::string name;
  std::function<void(DesktopAnalytics&, engine::HostBridge&)> calls;
};

// Runs each way of not having a key against the same SDK objects and expects that not even the
// folder gets created.
TEST_F(Analytics, WithoutAKeyNothingIsWritten) {
  const std::vector<KeyCase> cases = {
      {"TalkingData",
       [](DesktopAnalytics& s, engine::HostBridge&) {
         s.talkingData().SetLogEnabled(true);
         s.talkingData().Start("", "official");
         s.talkingData().OnResume();
         s.talkingData().OnEvent("EnterGame", "", {{"a", "b"}});
         s.talkingData().OnPause();
       }},
      {"Adjust",
       [](DesktopAnalytics& s, engine::HostBridge&) {
         // The delegate turns a log message into a test failure, so a start without a token must
         // be silent as well as write nothing.
         s.adjust().Start(AdjustConfig{.logDelegate = [](const std::string&) { FAIL() << "an Adjust log line"; }});
         s.adjust().TrackEvent(AdjustEvent("EnterGame"));
         s.adjust().OnPause();
       }},
      {"AppsFlyer",
       [](DesktopAnalytics& s, engine::HostBridge&) {
         s.appsFlyer().SetDevKey("");
         s.appsFlyer().SetAppId("com.kestrel.game");
         s.appsFlyer().Start("", "AppsFlyerTrackerCallbacks");
         s.appsFlyer().SendRichEvent("EnterGame", {});
       }},
      {"RangersAppLog",
       [](DesktopAnalytics&, engine::HostBridge& b) {
         b.CallStatic(DesktopAnalytics::kRangersAppLogPlugin, "Init", {std::string(), std::string("default")});
         b.CallStatic(DesktopAnalytics::kRangersAppLogPlugin, "setEnableLog", {std::string("true")});
       }},
      {"TrackingIO", [](DesktopAnalytics& s, engine::HostBridge&) { s.trackingIO().Init("", "official"); }},
      {"events only, never started",
       [](DesktopAnalytics& s, engine::HostBridge&) {
         s.talkingData().OnEvent("EnterGame");
         s.appsFlyer().SendRichEvent("EnterGame", {{"k", "v"}});
         s.adjust().TrackEvent(AdjustEvent("EnterGame"));
       }},
  };
  // The folder is checked after each case, so the trace names the case that created it. Flush
  // comes first, or a line still queued could appear after the check.
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.calls(*sdks, bridge);
    sdks->Flush();
    EXPECT_FALSE(fs::exists(dir.path() / "analytics"));
  }

  // Settings made before a start without a key are forgotten; a later start with one runs.
  sdks->talkingData().Start("td-key", "official");
  // The first case called SetLogEnabled(true) before its empty start. Had that setting been kept,
  // it would show up here as a line ahead of Start.
  EXPECT_EQ(Calls("talkingdata.jsonl"), std::vector<std::string>{R"(Start {"appKey":"td-key","channelId":"official"})"});
}

TEST_F(Analytics, LinesStayParsableWhateverTheArguments) {
  sdks->talkingData().Start("td-key", "official");
  // The byte \xff is not valid UTF-8, and nlohmann's dump() throws on such text by default, so the
  // writer must replace it. The quote and the newline in the label must be escaped, or one call
  // would spread over two lines of the file.
  sdks->talkingData().OnEvent("Bad\xff" "Text", "l\"q\nline", {{"emoji", "\xf0\x9f\x90\xa6"}});
  // The blob alone is as long as the limit, so with its key and quotes the arguments exceed it
  // whatever the constant is set to.
  sdks->talkingData().OnEvent("Huge", "", {{"blob", std::string(DesktopAnalytics::kMaxLineBytes, 'x')}});
  const std::vector<json> lines = Read("talkingdata.jsonl");
  // Start and the two events make three lines. This has to stop the test on a mismatch, because
  // the checks below index into the vector.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1]["arguments"]["eventId"], "Bad\xef\xbf\xbdText");  // replacement character
  EXPECT_EQ(lines[1]["arguments"]["label"], "l\"q\nline");
  EXPECT_EQ(lines[1]["arguments"]["parameters"]["emoji"], "\xf0\x9f\x90\xa6");
  EXPECT_EQ(lines[2]["operation"], "OnEvent");
  EXPECT_EQ(lines[2]["arguments"]["omitted"], "arguments too large");
  EXPECT_GT(lines[2]["arguments"]["bytes"].get<std::size_t>(), DesktopAnalytics::kMaxLineBytes);
}

TEST_F(Analytics, TheHostClassOutlivingTheSdksFailsAsAHostCall) {
  // The bridge stays alive in the fixture, so the call below reaches it after the objects behind
  // the class are gone.
  sdks.reset();
  EXPECT_THROW(bridge.CallStatic(DesktopAnalytics::kRangersAppLogPlugin, "Init", {std::string("id"), std::string("c")}),
               engine::HostError);
  EXPECT_EQ(engine::analytics::AnalyticsSdks::Current(), nullptr);
}

// A game object that reports to the SDKs from its Update, as the tracking hub does.
class Reporter : public engine::Behaviour<Reporter> {
 public:
  // Raised before the event token is built, so the first frame reports "frame1" and the count
  // equals the number of updates so far.
  int frames = 0;
  void Update() override {
    // Current() is used without a null check, so the SDKs have to exist for as long as frames run.
    engine::analytics::AnalyticsSdks::Current()->adjust().TrackEvent(AdjustEvent("frame" + std::to_string(++frames)));
  }
};

TEST_F(Analytics, FramesGoOnWhileTheDiskDoesNotAnswerAndTheAdjustComponentReportsPauses) {
  // The Adjust file is a FIFO nobody reads yet: its writer waits, the game must not.
  fs::create_directories(dir.path() / "analytics");
  const fs::path fifo = dir.path() / "analytics" / "adjust.jsonl";
  // The FIFO has to be in place before Start queues its first line, otherwise the writer would
  // create an ordinary file and nothing would block.
  ASSERT_TRUE(analytics_test::MakeFifo(fifo));

  // As a local, the runtime is destroyed before the fixture's sdks, so the Reporter cannot update
  // after they are gone.
  engine::Runtime runtime;
  engine::CreateObject("Adjust")->AddComponent<engine::analytics::AdjustBehaviour>();
  auto* reporter = engine::CreateObject("Hub")->AddComponent<Reporter>();
  sdks->adjust().Start(AdjustConfig{.appToken = "adj-token"});
  // No reader has opened the FIFO yet. If a frame waited for the write, the test would hang here.
  runtime.RunFrames(30);
  runtime.NotifyPause(true);
  runtime.NotifyPause(false);
  EXPECT_EQ(reporter->frames, 30);

  // Now read what waited: the start, thirty frames and the pause notices, in order.
  std::vector<std::string> operations;
  // One start, thirty events and two pause notices make 33 lines. Opening the FIFO for reading is
  // also what lets the blocked writer go on.
  for (const std::string& line : analytics_test::ReadFifoLines(fifo, 33)) {
    json parsed = json::parse(line);
    const json& arguments = parsed["arguments"];
    // Start, OnPause and OnResume carry no event token, so they appear as the bare operation name.
    operations.push_back(parsed["operation"].get<std::string>() +
                         (arguments.contains("eventToken") ? " " + arguments["eventToken"].get<std::string>() : ""));
  }
  ASSERT_EQ(operations.size(), 33u);
  EXPECT_EQ(operations.front(), "Start");
  EXPECT_EQ(operations[1], "TrackEvent frame1");
  // Start takes index 0, so index i holds frame i up to 30 and the two notices follow at 31 and
  // 32.
  EXPECT_EQ(operations[30], "TrackEvent frame30");
  EXPECT_EQ(operations[31], "OnPause");
  EXPECT_EQ(operations[32], "OnResume");
}

}  // namespace
