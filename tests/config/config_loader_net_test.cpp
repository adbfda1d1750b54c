// The configuration loader against the development server, driven by real engine frames:
// the two stages, their retries in game time, the fallback to the packaged file, unparsable
// texts, the outside configuration source and the sticky user label.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/config_manager.h"
#include "config/game_config.h"
#include "config/game_config_helper.h"
#include "config/third_party_config_loader.h"
#include "config_test_env.h"
#include "engine/app/app_info.h"
#include "engine/store/player_prefs.h"
#include "platform/game_utils.h"
#include "support/devserver_process.h"
#include "support/engine_fixture.h"

namespace config_test {
namespace {

using nlohmann::json;
using NewLogic::Config::GameConfig;
using TovarGames::Config::ConfigManager;
using TovarGames::Config::GameConfigHelper;
using TovarGames::Config::ThirdPartyConfigLoader;
using Loader = ConfigManager<GameConfig>;

constexpr double kFrame = 1.0 / 60.0;
// How the server logs a request for the configuration.
constexpr const char* kConfigRequestLine = "[config] GET /config";

struct Event {
  std::string kind;  // "first", "remote", "failed"
  double time = 0.0;
  std::shared_ptr<GameConfig> config;
  bool publishedDuring = false;  // GameConfigHelper had a configuration while the event ran
};

class ConfigLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetConfigState();
    assets_.WriteGameConfig(ReadFile(Fixture("packaged_group.json")));
    Serve(ReadFile(Fixture("remote_group.json")));
  }
  void TearDown() override { Shutdown(); }

  // The text the server answers with (read by the server at every request).
  void Serve(const std::string& text) const { WriteFile(served_.path() / "group.json", text); }
  void StartServer(std::vector<std::string> args = {}) {
    args.insert(args.begin(), {"--config-file", (served_.path() / "group.json").string()});
    server_ = std::make_unique<testing_support::DevServer>(args);
    ASSERT_TRUE(server_->ok()) << server_->error();
  }
  std::string Url() const { return server_->Url("/config?version={0}&time={1}"); }

  void Launch(const std::string& url, bool remoteSubscriber = true,
              std::shared_ptr<ThirdPartyConfigLoader> source = nullptr) {
    testing_support::HeadlessOptions options;
    options.dataDir = data_.str();
    game_ = std::make_unique<testing_support::HeadlessGame>(options);
    engine::Resources::SetRoot(assets_.root().string());
    auto* host = engine::CreateObject("ConfigHost")->AddComponent<HostObject>();
    auto record = [this](const std::string& kind) {
      return [this, kind](std::shared_ptr<GameConfig> config) {
        events_.push_back({kind, engine::Time::time(), std::move(config), GameConfigHelper::IsRemoteConfigLoaded()});
      };
    };
    Loader::Instance()->Init(
        host, url, record("first"),
        [this] { events_.push_back({"failed", engine::Time::time(), nullptr, GameConfigHelper::IsRemoteConfigLoaded()}); },
        std::move(source), remoteSubscriber ? Loader::LoadedCallback(record("remote")) : nullptr);
  }
  // Ends the run as a quit would; the stored values stay in the data folder.
  void Shutdown() {
    game_.reset();
    ResetConfigState();
    events_.clear();
    logs_.Clear();
  }

  // Runs frames (paced while a transfer is in flight) until done() or 15 s of real time. Only
  // real time bounds a wait on the network: a game-time bound would end a wait for a loopback
  // answer early whenever the machine is busy.
  bool RunUntil(const std::function<bool()>& done) { return game_->RunUntil(done, kNoGameTimeLimit); }
  static constexpr double kNoGameTimeLimit = 1e9;
  void RunSeconds(double seconds) { game_->runtime().RunFrames(static_cast<int>(seconds / kFrame)); }
  int Count(const std::string& kind) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const Event& e) { return e.kind == kind; }));
  }
  std::function<bool()> Has(const std::string& kind, int n = 1) const {
    return [this, kind, n] { return Count(kind) >= n; };
  }
  std::vector<std::string> Kinds() const {
    std::vector<std::string> kinds;
    for (const Event& e : events_) kinds.push_back(e.kind);
    return kinds;
  }
  // Requests the server has logged for /config.
  std::vector<std::string> ConfigRequests() const {
    std::vector<std::string> lines;
    for (const std::string& line : server_->Lines())
      if (line.rfind(kConfigRequestLine, 0) == 0) lines.push_back(line);
    return lines;
  }
  // Game time from each failed attempt to the start of the next one, for attempts after the
  // line `after`.
  std::vector<double> RetryGaps(const std::string& failLine, const std::string& attemptLine,
                                const std::string& after) const {
    std::vector<double> gaps;
    // Game time of the last failure not yet followed by an attempt; -1 while there is none.
    double failedAt = -1.0;
    bool started = after.empty();
    for (const LogLine& line : logs_.Lines()) {
      if (line.time < 0) continue;
      if (!started) {
        started = line.text.rfind(after, 0) == 0;
        continue;
      }
      if (line.text.rfind(failLine, 0) == 0) failedAt = line.time;
      if (line.text.rfind(attemptLine, 0) == 0 && failedAt >= 0) {
        gaps.push_back(line.time - failedAt);
        failedAt = -1.0;
      }
    }
    return gaps;
  }
  static int ExpectedContinueCount(const GameConfig& config, int forA, int forB) {
    return config.userLabel == "UserA" ? forA : forB;
  }

  TestAssets assets_;
  testing_support::TempDir data_{"kestrel-config-data"};
  testing_support::TempDir served_{"kestrel-config-served"};
  std::unique_ptr<testing_support::DevServer> server_;
  std::unique_ptr<testing_support::HeadlessGame> game_;
  std::vector<Event> events_;
  LogCapture logs_;
};

TEST_F(ConfigLoaderTest, AServerThatAnswersAtOnceGivesBothStagesAndThenPublishes) {
  StartServer();
  const auto before = TovarGames::Utils::GameUtils::CurrentTimeMillis();
  Launch(Url());
  ASSERT_TRUE(RunUntil(Has("remote")));
  const auto after = TovarGames::Utils::GameUtils::CurrentTimeMillis();

  ASSERT_EQ(Kinds(), (std::vector<std::string>{"first", "remote"}));
  const std::shared_ptr<GameConfig> config = events_[0].config;
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(events_[1].config, config);
  // Published only once both events have returned.
  EXPECT_FALSE(events_[0].publishedDuring);
  EXPECT_FALSE(events_[1].publishedDuring);
  EXPECT_TRUE(GameConfigHelper::IsRemoteConfigLoaded());
  EXPECT_EQ(GameConfigHelper::GetRemoteConfig<GameConfig>(), config);
  EXPECT_EQ(Loader::Instance()->GetConfig(), config);
  EXPECT_TRUE(Loader::Instance()->configLoaded && Loader::Instance()->remoteLoaded);

  // The remote entry of the drawn label, with its keys over the defaults.
  EXPECT_EQ(config->continueCount, ExpectedContinueCount(*config, 7, 8));
  EXPECT_EQ(config->shooterMinCanShowRedNum, 16);
  game_->Frames(1);
  EXPECT_EQ(engine::PlayerPrefs::GetString("userLabel"), config->userLabel);

  // One request, carrying the version and the time of the attempt.
  ASSERT_TRUE(server_->WaitForLine("-> 200"));
  const std::vector<std::string> requests = ConfigRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].find("version=" + engine::AppInfo::version() + " "), std::string::npos) << requests[0];
  const auto timeAt = requests[0].find("time=");
  ASSERT_NE(timeAt, std::string::npos);
  const long long sent = std::stoll(requests[0].substr(timeAt + 5));
  EXPECT_GE(sent, before);
  EXPECT_LE(sent, after);

  // The log tells the sequence in order.
  const int start = logs_.IndexOf("Start Load Config!");
  const int attempt = logs_.IndexOf("Load Config. ReadLocal=True");
  const int url = logs_.IndexOf("config url:");
  const int label = logs_.IndexOf("UserLabel:");
  const int loaded = logs_.IndexOf("Config Loaded!");
  EXPECT_TRUE(start >= 0 && start < attempt && attempt < url && url < label && label < loaded);
  EXPECT_TRUE(logs_.Has("config url:" + server_->Url("/config?version=" + engine::AppInfo::version() + "&time=")));
  EXPECT_FALSE(logs_.Has("use local gameconfig!"));
  EXPECT_FALSE(logs_.Has("Start Load Remote Config!"));
}

TEST_F(ConfigLoaderTest, AServerDownAtLaunchGivesThePackagedEntryThenTheRemoteOneWhenItComesUp) {
  for (const std::string failure : {"500", "close"}) {
    SCOPED_TRACE(failure);
    Shutdown();
    StartServer({"--fail", failure});
    Launch(Url());
    ASSERT_TRUE(RunUntil(Has("first")));
    ASSERT_EQ(Kinds(), (std::vector<std::string>{"first"}));
    const std::shared_ptr<GameConfig> packaged = events_[0].config;
    EXPECT_EQ(packaged->continueCount, ExpectedContinueCount(*packaged, 3, 4));
    EXPECT_TRUE(logs_.Has("use local gameconfig!"));
    EXPECT_FALSE(GameConfigHelper::IsRemoteConfigLoaded());

    // Remote-only attempts, one second of game time after each failure, fire no failure
    // event and leave the chosen entry alone.
    const auto gaps = [this] { return RetryGaps("error:", "Load Config. ReadLocal=False", "Start Load Remote Config!"); };
    ASSERT_TRUE(RunUntil([&] { return gaps().size() >= 3; }));
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"first"}));
    EXPECT_EQ(Loader::Instance()->GetConfig(), packaged);
    EXPECT_FALSE(GameConfigHelper::IsRemoteConfigLoaded());
    for (double gap : gaps()) {
      EXPECT_GE(gap, 1.0 - 1e-6);
      EXPECT_LE(gap, 1.0 + 3 * kFrame);
    }

    ASSERT_TRUE(server_->SetMode("none"));
    ASSERT_TRUE(RunUntil(Has("remote")));
    ASSERT_EQ(Kinds(), (std::vector<std::string>{"first", "remote"}));
    const std::shared_ptr<GameConfig> remote = events_[1].config;
    EXPECT_NE(remote, packaged);
    EXPECT_EQ(remote->userLabel, packaged->userLabel);
    EXPECT_EQ(remote->continueCount, ExpectedContinueCount(*remote, 7, 8));
    // Published just before the remote-stage event.
    EXPECT_TRUE(events_[1].publishedDuring);
    EXPECT_EQ(GameConfigHelper::GetRemoteConfig<GameConfig>(), remote);
    EXPECT_EQ(Loader::Instance()->GetConfig(), remote);
    EXPECT_TRUE(logs_.Has("Remote Config Loaded!"));
  }
}

TEST_F(ConfigLoaderTest, WithoutThePackagedFileEveryFailedAttemptFiresTheFailureEventFiveSecondsApart) {
  assets_.RemoveGameConfig();
  StartServer({"--fail", "500"});
  Launch(Url());
  ASSERT_TRUE(RunUntil(Has("failed", 3)));
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"failed", "failed", "failed"}));
  EXPECT_EQ(logs_.Count("load config fail!"), 3);
  const std::vector<double> gaps = RetryGaps("load config fail!", "Load Config. ReadLocal=True", "");
  ASSERT_EQ(gaps.size(), 2u);
  for (double gap : gaps) {
    EXPECT_GE(gap, 5.0 - 1e-6);
    EXPECT_LE(gap, 5.0 + 3 * kFrame);
  }

  // Readers get the defaults meanwhile, a new record on every call.
  const auto first = Loader::Instance()->GetConfig();
  first->continueCount = 99;
  EXPECT_EQ(Loader::Instance()->GetConfig()->continueCount, 1);
  EXPECT_NE(Loader::Instance()->GetConfig(), first);
  EXPECT_FALSE(GameConfigHelper::IsRemoteConfigLoaded());

  ASSERT_TRUE(server_->SetMode("none"));
  ASSERT_TRUE(RunUntil(Has("remote")));
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"failed", "failed", "failed", "first", "remote"}));
  EXPECT_EQ(events_.back().config->continueCount, ExpectedContinueCount(*events_.back().config, 7, 8));
  EXPECT_TRUE(GameConfigHelper::IsRemoteConfigLoaded());
}

// An entry whose debugOn (a raw JSON field, copied as it is) is nested `levels` objects deep.
std::string DeepDebugOn(int levels) {
  std::string text = R"({"configs":[{"userLabel":"A","debugOn":)";
  for (int i = 0; i < levels; ++i) text += R"({"a":)";
  text += "1";
  text.append(static_cast<std::size_t>(levels), '}');
  return text + "}]}";
}

TEST_F(ConfigLoaderTest, AReplyThatCannotBeUsedCountsAsAFailedRequestAndSaysWhy) {
  // Valid JSON one entry long, a byte over the limit: refused while it arrives, never parsed.
  const std::string prefix = R"({"configs":[{"userLabel":"A","tipURL":")";
  const std::string suffix = "\"}]}";
  const std::string oversized =
      prefix + std::string(TovarGames::Config::kConfigMaxBytes + 1 - prefix.size() - suffix.size(), 'x') + suffix;
  ASSERT_EQ(oversized.size(), TovarGames::Config::kConfigMaxBytes + 1);
  const std::vector<std::string> unparsable = {"failed", "first"};  // the failure event, then the packaged file
  const std::vector<std::string> failedRequest = {"first"};        // as for a server that did not answer
  struct Case {
    const char* name;
    std::string reply;
    std::vector<std::string> kinds;
    std::string line;  // a log line saying why
  };
  const std::vector<Case> cases = {
      {"not JSON", "<html>Sign in to the network</html>", unparsable, "Parse config error: configuration is not JSON"},
      {"root is an array", "[{\"userLabel\": \"UserA\"}]", unparsable,
       "Parse config error: configuration root is array"},
      {"without configs", "{\"enableConfigLoader\": false}", unparsable,
       "Parse config error: configuration has no \"configs\" array"},
      {"no entries", "{\"configs\": []}", unparsable, "Parse config error: configuration has no entries"},
      {"nested 100000 deep", DeepDebugOn(100000), unparsable,
       "Parse config error: configuration is nested deeper than 64 levels"},
      {"empty", "", failedRequest, "the configuration reply was empty, readLocal:True"},
      {"over the limit", oversized, failedRequest,
       "the reply is larger than " + std::to_string(TovarGames::Config::kConfigMaxBytes) + " bytes, readLocal:True"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shutdown();
    Serve(c.reply);
    StartServer();
    Launch(Url());
    // The packaged configuration stands in; the remote attempts go on, quietly.
    ASSERT_TRUE(RunUntil(Has("first")));
    RunSeconds(3.0);
    ASSERT_TRUE(RunUntil([this] { return ConfigRequests().size() >= 2; }));
    EXPECT_EQ(Kinds(), c.kinds);
    ASSERT_NE(Loader::Instance()->config, nullptr);
    EXPECT_EQ(events_.back().config, Loader::Instance()->config);
    EXPECT_EQ(Loader::Instance()->config->continueCount, ExpectedContinueCount(*Loader::Instance()->config, 3, 4));
    EXPECT_FALSE(GameConfigHelper::IsRemoteConfigLoaded());
    EXPECT_TRUE(logs_.Has("use local gameconfig!"));
    EXPECT_TRUE(logs_.Has(c.line)) << c.line;
    // Nothing of a reply is logged whole.
    for (const LogLine& logged : logs_.Lines()) EXPECT_EQ(logged.text.find(std::string(1024, 'x')), std::string::npos);
  }
}

TEST_F(ConfigLoaderTest, AnUnparsablePackagedFileKeepsTryingTheServer) {
  assets_.WriteGameConfig("{\"configs\": [");
  StartServer({"--fail", "500"});
  Launch(Url());
  ASSERT_TRUE(RunUntil(Has("failed")));
  RunSeconds(6.0);
  ASSERT_TRUE(RunUntil(Has("failed", 2)));
  EXPECT_EQ(Count("first"), 0);
  EXPECT_EQ(Loader::Instance()->config, nullptr);
  // The failure event can come before the server's line for that request has been read.
  EXPECT_TRUE(server_->WaitForLines(kConfigRequestLine, 2));
}

TEST_F(ConfigLoaderTest, WithoutARemoteSubscriberThePackagedEntryIsPublishedAtOnce) {
  StartServer({"--fail", "500"});
  Launch(Url(), /*remoteSubscriber=*/false);
  ASSERT_TRUE(RunUntil(Has("first")));
  EXPECT_FALSE(events_[0].publishedDuring);
  EXPECT_TRUE(GameConfigHelper::IsRemoteConfigLoaded());
  EXPECT_EQ(GameConfigHelper::GetRemoteConfig<GameConfig>(), events_[0].config);
  EXPECT_EQ(events_[0].config->continueCount, ExpectedContinueCount(*events_[0].config, 3, 4));
  RunSeconds(3.0);
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"first"}));
  ASSERT_TRUE(server_->WaitForLine(kConfigRequestLine));
  EXPECT_EQ(ConfigRequests().size(), 1u);
}

TEST_F(ConfigLoaderTest, ASlowServerIsWaitedForWhileFramesGoOn) {
  StartServer({"--slow-ms", "700"});
  Launch(Url());
  ASSERT_TRUE(RunUntil(Has("remote")));
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"first", "remote"}));
  EXPECT_EQ(events_[0].config->continueCount, ExpectedContinueCount(*events_[0].config, 7, 8));
  EXPECT_FALSE(logs_.Has("use local gameconfig!"));
  // The main thread did not block on the request.
  EXPECT_GT(game_->runtime().frameCount, 5);
}

TEST_F(ConfigLoaderTest, TheChosenLabelSticksAcrossLaunchesWhileItsEntryExists) {
  struct LaunchCase {
    std::vector<std::pair<std::string, int>> entries;
    std::string chosen;
  };
  // The draw would pick the other entry from the second launch on.
  const std::vector<LaunchCase> launches = {
      {{{"UserA", 0}, {"UserB", 100}}, "UserB"},
      {{{"UserA", 100}, {"UserB", 0}}, "UserB"},
      {{{"UserA", 0}, {"UserC", 100}}, "UserC"},
      {{{"UserA", 100}, {"UserC", 0}}, "UserC"},
  };
  StartServer();
  for (std::size_t i = 0; i < launches.size(); ++i) {
    SCOPED_TRACE("launch " + std::to_string(i + 1));
    json group = {{"configs", json::array()}};
    for (const auto& [label, ratio] : launches[i].entries)
      group["configs"].push_back({{"userLabel", label}, {"labelRatio", ratio}});
    Serve(group.dump());
    Launch(Url());
    ASSERT_TRUE(RunUntil(Has("remote")));
    EXPECT_EQ(events_[0].config->userLabel, launches[i].chosen);
    Shutdown();
  }
}

// An outside source that answers after a number of polls, or never.
class ScriptedSource : public ThirdPartyConfigLoader {
 public:
  ScriptedSource(std::string text, int pollsUntilDone) : text_(std::move(text)), polls_(pollsUntilDone) {}
  std::string getConfig() override { return text_; }
  Waitable loadConfig(const std::string& defaultConfig, float timeout) override {
    givenText = defaultConfig;
    givenTimeout = timeout;
    ++calls;
    return [this] { return polls_ >= 0 && --polls_ <= 0; };
  }
  std::string givenText;
  float givenTimeout = 0.0f;
  int calls = 0;

 private:
  std::string text_;
  int polls_;
};

TEST_F(ConfigLoaderTest, TheOutsideSourceReplacesTheGroupWhenTheGroupAsksForIt) {
  const std::string outside = R"({"configs": [{"userLabel": "Outside", "continueCount": 42}]})";
  struct Case {
    const char* name;
    bool enable;
    std::string sourceText;
    int polls;  // -1: never finishes
    int continueCount;
    bool called;
  };
  const std::vector<Case> cases = {
      {"switched on", true, outside, 5, 42, true},
      {"switched off", false, outside, 1, -1, false},
      {"source text unparsable", true, "{broken", 1, -1, true},
      {"source text without entries", true, R"({"configs": []})", 1, -1, true},
      {"source never finishes", true, outside, -1, 42, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shutdown();
    json group = json::parse(ReadFile(Fixture("remote_group.json")));
    group["enableConfigLoader"] = c.enable;
    group["configLoaderTimeout"] = 0.5;
    Serve(group.dump());
    StartServer();
    auto source = std::make_shared<ScriptedSource>(c.sourceText, c.polls);
    Launch(Url(), true, source);
    ASSERT_TRUE(RunUntil(Has("remote")));
    EXPECT_EQ(source->calls, c.called ? 1 : 0);
    const GameConfig& chosen = *events_[0].config;
    if (c.continueCount > 0) {
      EXPECT_EQ(chosen.userLabel, "Outside");
      EXPECT_EQ(chosen.continueCount, c.continueCount);
    } else {
      EXPECT_EQ(chosen.continueCount, ExpectedContinueCount(chosen, 7, 8));
    }
    if (c.called) {
      EXPECT_EQ(json::parse(source->givenText), group);
      EXPECT_FLOAT_EQ(source->givenTimeout, 0.5f);
    }
  }
}

}  // namespace
}  // namespace config_test
