// `kestrel` launched headless against the development server with a scripted session (sent to
// the background and back, the host's event messages): `kestrel-devserver events` lists the own
// tracker's records in order, and the analytics stand-ins' files show the outside SDKs' calls.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/config_test_env.h"
#include "support/devserver_process.h"
#include "support/in_order.h"
#include "support/temp_dir.h"

namespace {

using testing_support::InOrder;
using config_test::PackagedAssets;
using config_test::ReadFile;
using config_test::WriteFile;
using nlohmann::json;

// Everything a command printed (standard output and error), and whether it ended with 0.
std::pair<std::string, bool> RunCommand(const std::string& command) {
  std::string out;
  // Standard error joins the same pipe, so the caller searches log lines and errors in one string,
  // in the order they were written to it.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return {out, false};
  // fread reports a byte count, so output holding zero bytes is kept whole; a count of 0, at end
  // of file or on a read error, ends the loop.
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  // The pipe has been read to its end before pclose waits for the command, so a long output cannot
  // leave the child blocked on a full pipe. The status is 0 when the command exited with 0; a
  // signal or another exit code gives false.
  return {out, pclose(pipe) == 0};
}

// Event names of the listing's rows, top to bottom ("(login)" for a login record).
std::vector<std::string> ListedEvents(const std::string& table) {
  std::vector<std::string> names;
  std::istringstream lines(table);
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string id, date, time, kind, event;
    // The event is the fifth field separated by white space. A row with fewer fields fails the
    // extraction and is skipped, and whatever follows the event, such as its parameters, stays
    // unread.
    if (fields >> id >> date >> time >> kind >> event) names.push_back(event);
  }
  return names;
}

std::vector<std::string> Operations(const std::filesystem::path& file, const std::string& argument = "") {
  std::vector<std::string> out;
  std::istringstream lines(ReadFile(file));
  for (std::string line; std::getline(lines, line);) {
    const json entry = json::parse(line);
    std::string text = entry["operation"].get<std::string>();
    // The entry is const, and indexing a const json with a missing key is undefined, so contains()
    // has to come first. The argument's value must be a string, or get throws.
    if (!argument.empty() && entry["arguments"].contains(argument)) text += " " + entry["arguments"][argument].get<std::string>();
    out.push_back(text);
  }
  return out;
}

TEST(EventsLaunch, AScriptedSessionShowsItsEventsInTheListingAndTheSdkCallsInTheStandIns) {
  testing_support::TempDir served("kestrel-events-served");
  const std::filesystem::path groupFile = served.path() / "group.json";
  // The server gets the path before the file exists: the group has to name the server's own
  // address, which is known once it runs. The file is written below, before the game starts.
  testing_support::DevServer server({"--config-file", groupFile.string()});
  ASSERT_TRUE(server.ok()) << server.error();

  // The packaged files, pointing at this server.
  json group = json::parse(ReadFile(PackagedAssets() / "Configs" / "GameConfig" / "GameConfig.json"));
  for (json& entry : group["configs"]) entry["redPacketConfig"]["redPacketServerUrl"] = json::array({server.RewardUrl()});
  WriteFile(groupFile, group.dump());
  config_test::TestAssets assets;
  // The served group and the packaged one are the same text, so the reward address is this server
  // whichever of them the game applies.
  assets.WriteGameConfig(group.dump());
  json app = json::parse(ReadFile(PackagedAssets() / "Configs" / "AppConfig.json"));
  for (json& entry : app["localizedConfigs"]) entry["configURL"] = server.Url("/config?version={0}&time={1}");
  assets.WriteAppConfig(app.dump());
  WriteFile(assets.root() / "Configs" / "ServerSettings.json",
            json{{"errorReportUrl", server.RewardUrl("/")}, {"reportUrl", server.RewardUrl("/")}}.dump());

  testing_support::TempDir data("kestrel-events-game");
  const std::filesystem::path script = data.path() / "session.txt";
  // Each line starts with its time in seconds. The quit at 25 comes before the 30-second limit, so
  // the session ends by the script. The two host events differ in shape: the first nests its
  // position under "parameters", the second has it beside the name.
  WriteFile(script,
            "# late in game time: headless frames run far ahead of the network\n"
            "20 background\n"
            "20.5 foreground\n"
            R"(21 host DataTrackingManager NativeTrackEvent {"eventName":"HostAdShown","parameters":{"position":"pos1"}})"
            "\n"
            R"(21.5 host DataTrackingManager IOSNativeTrackEvent {"eventName":"IOSAdShown","position":"pos2"})"
            "\n"
            "22 host DataTrackingManager NativeTrackEvent not json\n"
            "25 quit\n");
  const auto [output, ok] = RunCommand("KESTREL_ASSETS=" + assets.root().string() + " " + KESTREL_APP_PATH +
                                " --headless --seconds 30 --data-dir " + data.str() + " --ca-file " + server.caFile() +
                                " --script " + script.string());
  // A failure prints the last 4000 characters of the log. The size check matters because the
  // subtraction is unsigned and would wrap for a shorter log; with 5000 characters the text starts
  // at 1000.
  ASSERT_TRUE(ok) << output.substr(output.size() > 4000 ? output.size() - 4000 : 0);
  EXPECT_NE(output.find("JavaTrackEvent Error: not JSON"), std::string::npos);  // logged; the game went on

  const auto [table, listed] =
      RunCommand(std::string(KESTREL_DEVSERVER_PATH) + " events --data-dir '" + server.dataDir() + "'");
  ASSERT_TRUE(listed) << table;
  const std::vector<std::string> events = ListedEvents(table);
  ASSERT_FALSE(events.empty()) << table;
  // A login record may or may not come first. Either way the first event proper has to be the
  // tracker's own start.
  EXPECT_EQ(events.front() == "(login)" ? events.at(1) : events.front(), "TovarDataTracker_Init") << table;
  EXPECT_TRUE(InOrder(events, {"Base_Backstage", "Base_Reception", "HostAdShown", "IOSAdShown"})) << table;
  EXPECT_EQ(std::count(events.begin(), events.end(), "(login)"), 1) << table;
  // These launch events must be absent from the own tracker's listing, although EnterGame and
  // LoadConfig_Start are expected in the TalkingData file below.
  for (const char* early : {"EnterGame", "LoadConfig_Start", "Base_StartGame"})
    EXPECT_EQ(std::count(events.begin(), events.end(), early), 0) << early << "\n" << table;
  EXPECT_NE(table.find(R"({"position":"pos1"})"), std::string::npos) << table;

  // The outside SDKs, as the packaged keys start them.
  const std::filesystem::path analytics = data.path() / "analytics";
  // The final OnPause is listed after the host event of 21.5 s, so a pause from the background
  // step at 20 s does not meet it. The argument that names the event differs between the SDKs,
  // hence the second parameter of each call.
  EXPECT_TRUE(InOrder(Operations(analytics / "talkingdata.jsonl", "eventId"),
                      {"SetLogEnabled", "Start", "OnResume", "SetExceptionReportEnabled", "OnEvent EnterGame",
                       "OnEvent LoadConfig_Start", "OnEvent HostAdShown", "OnEvent IOSAdShown", "OnPause"}));
  EXPECT_TRUE(InOrder(Operations(analytics / "appsflyer.jsonl", "eventName"),
                      {"SetDevKey", "SetAppId", "Start", "SendRichEvent LoadConfig_Start", "SendRichEvent HostAdShown"}));
  EXPECT_TRUE(InOrder(Operations(analytics / "adjust.jsonl", "eventToken"),
                      {"Start", "TrackEvent LoadConfig_Start", "OnPause", "OnResume", "TrackEvent HostAdShown"}));
  // This list is compared whole, so one further call, such as a tracked event, would fail it.
  EXPECT_EQ(Operations(analytics / "rangersapplog.jsonl"), (std::vector<std::string>{"Init", "SetEnableLog", "SetEnablePlay"}));
  EXPECT_FALSE(std::filesystem::exists(analytics / "trackingio.jsonl"));
}

}  // namespace
