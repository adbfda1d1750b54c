// The HTTP client of the reward transport and the reports, over HTTPS on loopback: completion
// codes, the failure hook, the reply bound; event, login and error reports reaching the
// development server and `kestrel-devserver events` listing them.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/http_client.h"
#include "reward/net/error_report.h"
#include "reward/net/http_report.h"
#include "reward/net/http_request.h"
#include "reward/net/server_settings.h"
#include "reward_test_env.h"
#include "support/devserver_process.h"
#include "support/local_server.h"
#include "support/log_recorder.h"
#include "support/test_certs.h"

namespace reward_test {
namespace {

using TovarGames::Net::HTTPRequest;
using TovarGames::Net::HTTPResponse;

// Runs one request to its completion on this thread.
struct Outcome {
  // Stays 0 until the completion callback has run, so a later match with 200 or 204 also proves
  // that it ran.
  int status = 0;
  // Empty when the response carries no body, which is how the 204 reply is told from one with
  // content.
  std::optional<tovar::Bytes> body;
  std::string error;
  int hookCalls = 0;
};

// Both lambdas hold outcome by reference, so the request has to be finished when Start returns; a
// callback arriving later would write into a local that is gone.
Outcome Exchange(const std::string& url, int timeoutMs = 3000) {
  Outcome outcome;
  auto request = std::make_shared<HTTPRequest>(url, "post", timeoutMs, [&outcome](const HTTPResponse& response) {
    outcome.status = response.StatusCode();
    outcome.body = response.GetResponseBytes();
    outcome.error = response.Error();
  });
  // Set before Start, because the whole exchange happens inside that call and a hook added
  // afterwards would miss the failure.
  request->SetFailureHook([&outcome] { ++outcome.hookCalls; });
  request->SetPostBytes({'{', '}'});
  request->Start();
  return outcome;
}

// Serves HTTPS from a certificate made for the test and makes the client trust it. The handlers
// keep what they received in the fixture, so a test can check both ends of an exchange.
class HttpClientOverTls : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(certs_.ok()) << certs_.error();
    server_.http().Post("/ok", [this](const httplib::Request& req, httplib::Response& res) {
      received_ = req.body;
      contentType_ = req.get_header_value("Content-Type");
      res.set_content("{\"fine\":true}", "application/json");
    });
    server_.http().Post("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    // One byte past the limit, the smallest reply that has to be rejected.
    server_.http().Post("/huge", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(TovarGames::Net::kMaxResponseBytes + 1, 'x'), "text/plain");
    });
    ASSERT_TRUE(server_.Start()) << server_.error();
    engine::HttpClient::SetCaBundle(certs_.caFile());
  }
  // The bundle is set through a static call and outlives the fixture, so it is replaced here;
  // otherwise the next test would inherit a file belonging to this one.
  void TearDown() override { engine::HttpClient::SetCaBundle(""); }

  // Declared before server_, whose initializer takes the certificate and key paths from it;
  // members are built in declaration order.
  testsupport::TestCertificates certs_;
  testsupport::LocalServer server_{certs_.certFile(), certs_.keyFile()};
  std::string received_;
  std::string contentType_;
  testing_support::LogRecorder logs_;
};

// A success must leave the hook alone and a failure must call it once. The 204 reply counts as a
// success although it has no body.
TEST_F(HttpClientOverTls, CompletesOnceWithTheStatusTheBodyOrTheFailure) {
  const Outcome ok = Exchange(server_.Url("/ok"));
  EXPECT_EQ(ok.status, 200);
  ASSERT_TRUE(ok.body);
  EXPECT_EQ(std::string(ok.body->begin(), ok.body->end()), "{\"fine\":true}");
  EXPECT_EQ(ok.hookCalls, 0);
  EXPECT_EQ(received_, "{}");
  EXPECT_EQ(contentType_, "application/octet-stream");

  const Outcome empty = Exchange(server_.Url("/empty"));
  EXPECT_EQ(empty.status, 204);
  EXPECT_FALSE(empty.body);
  EXPECT_EQ(empty.error, "");
  EXPECT_EQ(empty.hookCalls, 0);
  EXPECT_TRUE(logs_.Has("Handle Http Callback, code:204 content:"));

  // The cases fail at different stages: after a reply has arrived, before anything is sent, and
  // while connecting. The plain http address names the running server and a path that exists, so
  // the scheme alone is the reason for its refusal. Curl error 7 means that no connection could be
  // made.
  const struct {
    const char* name;
    std::string url;
    std::string error;
  } failures[] = {
      {"too large", server_.Url("/huge"), "the reply is larger than"},
      {"plain http", "http://127.0.0.1:" + std::to_string(server_.port()) + "/ok", "plain http refused"},
      {"refused", "https://127.0.0.1:1/ok", "curl error 7"},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.name);
    const Outcome failed = Exchange(f.url);
    // The server's own status is not passed on: even the oversized reply, which did come from the
    // server, ends as ERR_EXCEPTION without a body.
    EXPECT_EQ(failed.status, HTTPRequest::ERR_EXCEPTION);
    EXPECT_FALSE(failed.body);
    EXPECT_NE(failed.error.find(f.error), std::string::npos) << failed.error;
    EXPECT_EQ(failed.hookCalls, 1);
  }
  EXPECT_FALSE(logs_.Starting("HTTPRequest: refusing http://127.0.0.1:").empty());
}

// The second certificate set replaces the trusted bundle while the server keeps presenting the
// first. Curl error 60 is a failed peer verification, and the empty received_ shows that the body
// did not reach the handler.
TEST_F(HttpClientOverTls, AnUntrustedCertificateFailsLikeANetworkError) {
  testsupport::TestCertificates other;
  ASSERT_TRUE(other.ok());
  engine::HttpClient::SetCaBundle(other.caFile());
  const Outcome failed = Exchange(server_.Url("/ok"));
  EXPECT_EQ(failed.status, HTTPRequest::ERR_EXCEPTION);
  EXPECT_NE(failed.error.find("curl error 60"), std::string::npos) << failed.error;
  EXPECT_EQ(failed.hookCalls, 1);
  EXPECT_TRUE(received_.empty());
}

// Reports to the development server; read back from its ledger and its listing.
class ReportServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.ok()) << server_.error();
    engine::HttpClient::SetCaBundle(server_.caFile());
    TovarGames::Net::ServerSettings::Set({server_.RewardUrl("/"), server_.RewardUrl("/")});
  }
  void TearDown() override {
    TovarGames::Net::ServerSettings::Set({});
    engine::HttpClient::SetCaBundle("");
  }
  // COUNT(*) yields a row even when nothing matches, so no reports read as 0. A ledger that cannot
  // be opened or queried gives an empty string instead, and stoll throws on it.
  long long Reports(const std::string& kind) {
    return std::stoll(LedgerValue(server_.dataDir(), "SELECT COUNT(*) FROM reports WHERE kind = ?1", kind));
  }
  // The highest id is the newest row, so this reads the report that was just waited for.
  std::string LastErrorText() {
    return LedgerValue(server_.dataDir(), "SELECT body FROM reports WHERE kind = 'error' ORDER BY id DESC LIMIT 1");
  }
  // Runs frames while it waits, up to 10 seconds of real time, so work that needs the game loop
  // can go on until the row is in the ledger.
  bool WaitFor(const std::function<bool()>& done) { return world_.Until(done, 10.0); }
  // Runs the real command line tool. The extra arguments are appended as they are and must begin
  // with a space; stderr is merged into the output so that a complaint about an argument can be
  // searched for as well.
  std::string Listing(const std::string& extra = "") {
    const std::string command =
        std::string(KESTREL_DEVSERVER_PATH) + " events --data-dir '" + server_.dataDir() + "'" + extra + " 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[4096];
      while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
      pclose(pipe);
    }
    return out;
  }

  // Declared before world_, so the game is torn down first and the server outlives it.
  testing_support::DevServer server_;
  RewardWorld world_;
};

// Waiting for each record before sending the next fixes the order of arrival, which the listing is
// then checked against.
TEST_F(ReportServer, EventAndLoginRecordsAreStoredAndListedNewestLast) {
  TovarGames::Net::EventReport report;
  report.severUrl = TovarGames::Net::ServerSettings::Get().reportUrl;
  report.Login(R"({"device":"android","deviceModel":"Linux PC","version":"1.0.0","playerId":"10000"})");
  ASSERT_TRUE(WaitFor([this] { return Reports("login") == 1; }));
  report.SendEvent(R"({"eventName":"LoadConfig_Start","clientTime":1734000000000,"playerId":"10000","extendParams":{}})");
  ASSERT_TRUE(WaitFor([this] { return Reports("event") == 1; }));
  report.SendEvent(R"({"eventName":"ChooseGame","clientTime":1734000001000,"playerId":"10000","extendParams":{"game":"1"}})");
  ASSERT_TRUE(WaitFor([this] { return Reports("event") == 2; }));

  const std::string table = Listing();
  const std::size_t header = table.find("ID  RECEIVED");
  const std::size_t login = table.find("(login)");
  const std::size_t first = table.find("LoadConfig_Start");
  const std::size_t second = table.find("ChooseGame");
  ASSERT_NE(header, std::string::npos) << table;
  ASSERT_NE(second, std::string::npos) << table;
  // A missing text gives npos, the largest value. With second known to be found, the chain header
  // < login < first < second therefore also proves that login and first are present.
  EXPECT_LT(header, login);
  EXPECT_LT(login, first);
  EXPECT_LT(first, second);
  EXPECT_NE(table.find("{\"game\":\"1\"}"), std::string::npos) << table;

  // The three filters cover a start in the future, a relative span that includes the records just
  // sent, and a word that cannot be read as a time.
  EXPECT_NE(Listing(" --since 2099-01-01").find("no records"), std::string::npos);
  EXPECT_NE(Listing(" --since 1h").find("ChooseGame"), std::string::npos);
  EXPECT_NE(Listing(" --since soon").find("--since: expected"), std::string::npos);
}

// Sends one text that fits the short framing and one that needs the long one; both must be stored
// as bare text.
TEST_F(ReportServer, ErrorReportsArriveFramedAndAreStoredAsTheirText) {
  TovarGames::Net::ErrorReport::DoSomething();
  // Short framing.
  TovarGames::Net::ErrorReport::AddError("NullReference in the shop", "", 1000.0);
  ASSERT_TRUE(WaitFor([this] { return Reports("error") == 1; }));
  const std::string shortText = LastErrorText();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test: the
  // identifier, the version and the time must open the report in this order.
  EXPECT_EQ(shortText.rfind("APPIdentifier:com.kestrel.game\nAppVersion:1.0.0\nTime:", 0), 0u) << shortText;
  EXPECT_NE(shortText.find("\nErrorCondition:NullReference in the shop\nErrorStackTrace\n"), std::string::npos);

  // Long framing: the text is past MaxMsgLen.
  const std::string longCondition(40000, 'e');
  TovarGames::Net::ErrorReport::AddError(longCondition, "", 2000.0);
  ASSERT_TRUE(WaitFor([this] { return Reports("error") == 2; }));
  const std::string longText = LastErrorText();
  // All 40000 characters must stand unbroken between the two headings, so a lost or repeated piece
  // would fail here.
  EXPECT_NE(longText.find("\nErrorCondition:" + longCondition + "\nErrorStackTrace\n"), std::string::npos);
  EXPECT_EQ(longText.back(), '\n');  // no framing bytes left
}

// The recorder exists before Set is called, so it catches both messages. Each address is refused
// by itself: its field comes back empty and exactly one line is logged for it.
TEST_F(ReportServer, APlainHttpReportServerIsRefused) {
  testing_support::LogRecorder logs;
  TovarGames::Net::ServerSettings::Set({"http://127.0.0.1:8765/", "http://127.0.0.1:8765/"});
  const TovarGames::Net::ServerSettings settings = TovarGames::Net::ServerSettings::Get();
  EXPECT_EQ(settings.errorReportUrl, "");
  EXPECT_EQ(settings.reportUrl, "");
  EXPECT_EQ(logs.Starting("ServerSettings: the error address http://127.0.0.1:8765/ is not https").size(), 1u);
  EXPECT_EQ(logs.Starting("ServerSettings: the event address http://127.0.0.1:8765/ is not https").size(), 1u);
}

}  // namespace
}  // namespace reward_test
