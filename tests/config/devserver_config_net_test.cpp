// The development server's configuration endpoint and its failure switches.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config_test_env.h"
#include "engine/net/http_client.h"
#include "support/devserver_process.h"

namespace config_test {
namespace {

using nlohmann::json;
using testing_support::DevServer;

// Drives a running DevServer from outside: requests go through the engine's blocking HTTP client,
// and the outcome is checked in the responses, in the lines the server prints and in what
// /admin/log and /admin/mode report. Each test starts its own server, so a switch set in one can't
// leak into another. Get gives up after five seconds, which leaves room for the deliberately
// delayed answer. PostMode exists for the refused switches, while valid changes go through
// SetMode.
engine::HttpResponse Get(const std::string& url) {
  engine::HttpRequest request;
  request.url = url;
  request.timeoutSeconds = 5;
  return engine::HttpClient::SendSync(request);
}

// Takes the body as raw text, so broken JSON and wrongly typed values can be sent too.
engine::HttpResponse PostMode(const DevServer& server, const std::string& body) {
  engine::HttpRequest request;
  request.method = "POST";
  request.url = server.Url("/admin/mode");
  request.headers = {{"Content-Type", "application/json"}};
  request.body = body;
  return engine::HttpClient::SendSync(request);
}

TEST(DevServerConfig, ServesThePackagedGroupByDefaultAndLogsVersionAndTime) {
  DevServer server;
  ASSERT_TRUE(server.ok()) << server.error();
  const engine::HttpResponse response = Get(server.Url("/config?lang=en&version=1.2.3&time=1734000000123"));
  ASSERT_TRUE(response.ok) << response.error;
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, ReadFile(PackagedAssets() / "Configs" / "GameConfig" / "GameConfig.json"));
  EXPECT_NE(response.Header("content-type").find("application/json"), std::string::npos);
  EXPECT_TRUE(server.WaitForLine("[config] GET /config version=1.2.3 time=1734000000123 -> 200"));

  // The newest entry must be the /config request, so the /admin/log request that fetches the log
  // must not show up in it.
  const json log = json::parse(Get(server.Url("/admin/log")).body);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back()["query"]["version"], "1.2.3");
  EXPECT_EQ(log.back()["query"]["time"], "1734000000123");
}

TEST(DevServerConfig, ReadsTheFileAtEveryRequest) {
  testing_support::TempDir dir("kestrel-devserver-config");
  const auto file = dir.path() / "group.json";
  WriteFile(file, R"({"configs": [{"userLabel": "First"}]})");
  DevServer server({"--config-file", file.string()});
  ASSERT_TRUE(server.ok()) << server.error();
  EXPECT_EQ(json::parse(Get(server.Url("/config")).body)["configs"][0]["userLabel"], "First");
  WriteFile(file, "not json, served as it is");
  EXPECT_EQ(Get(server.Url("/config")).body, "not json, served as it is");

  // A missing file still gets an HTTP answer: ok stays true and the failure shows in the status.
  std::filesystem::remove(file);
  const engine::HttpResponse missing = Get(server.Url("/config"));
  ASSERT_TRUE(missing.ok);
  EXPECT_EQ(missing.status, 500);
  EXPECT_TRUE(server.WaitForLine("cannot read"));
}

TEST(DevServerConfig, FailsOrAnswersSlowlyAsSwitched) {
  DevServer server({"--fail", "500"});
  ASSERT_TRUE(server.ok()) << server.error();
  EXPECT_EQ(Get(server.Url("/config")).status, 500);
  EXPECT_EQ(json::parse(Get(server.Url("/admin/mode")).body), (json{{"fail", "500"}, {"slowMs", 0}}));

  ASSERT_TRUE(server.SetMode("close"));
  const engine::HttpResponse closed = Get(server.Url("/config"));
  // Accepts either a transport error or a status other than 200; only a normal answer fails here.
  EXPECT_FALSE(closed.ok && closed.status == 200);

  ASSERT_TRUE(server.SetMode("none", 300));
  const auto start = std::chrono::steady_clock::now();
  const engine::HttpResponse slow = Get(server.Url("/config"));
  // Only a lower bound is checked, so a busy machine can't break the test.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
  EXPECT_EQ(slow.status, 200);

  // Bad switches are refused and change nothing.
  for (const char* body : {"[]", "{\"fail\": \"sometimes\"}", "{\"slowMs\": -1}", "{\"slowMs\": \"fast\"}", "oops"}) {
    SCOPED_TRACE(body);
    EXPECT_EQ(PostMode(server, body).status, 400);
  }
  // Still the state left by SetMode("none", 300), so none of the five bodies was even partly
  // applied.
  EXPECT_EQ(json::parse(Get(server.Url("/admin/mode")).body), (json{{"fail", "none"}, {"slowMs", 300}}));
}

TEST(DevServerConfig, TheCommandLineRefusesBadSwitches) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--fail", "sometimes"}, std::vector<std::string>{"--slow-ms", "-5"}}) {
    DevServer server(args);
    EXPECT_FALSE(server.ok());
  }
}

}  // namespace
}  // namespace config_test
