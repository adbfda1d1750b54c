// HttpClient against in-process loopback servers: requests, statuses, redirects, failures, logging.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/log.h"
#include "engine/net/http_client.h"
#include "support/local_server.h"

namespace {

using engine::HttpClient::SendSync;
using engine::HttpRequest;
using engine::HttpResponse;

bool StartsWithX(const std::string& name) { return name.size() > 2 && (name[0] == 'X' || name[0] == 'x') && name[1] == '-'; }

// Echoes the method, the query, the X- headers and the body.
void Echo(const httplib::Request& req, httplib::Response& res) {
  res.set_header("X-Method", req.method);
  res.set_header("X-Query", req.get_param_value("q"));
  for (const auto& [name, value] : req.headers)
    if (StartsWithX(name)) res.set_header(name, value);
  res.set_content(req.body, "application/octet-stream");
}

// Collects log entries for the duration of a test.
class LogCapture {
 public:
  LogCapture() : id_(engine::Log::Subscribe([this](engine::LogLevel level, const std::string& text) {
    std::lock_guard lock(mutex_);
    entries_.emplace_back(level, text);
  })) {}
  ~LogCapture() { engine::Log::Unsubscribe(id_); }
  std::vector<std::pair<engine::LogLevel, std::string>> entries() {
    std::lock_guard lock(mutex_);
    return entries_;
  }
  std::string All() {
    std::string all;
    for (const auto& [level, text] : entries()) all += std::string(engine::LogLevelName(level)) + ": " + text + "\n";
    return all;
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<engine::LogLevel, std::string>> entries_;
  int id_ = 0;
};

class HttpClientNetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& http = server_.http();
    const auto echo = [this](const httplib::Request& req, httplib::Response& res) {
      ++echoes_;
      Echo(req, res);
    };
    http.Get("/echo", echo);
    http.Post("/echo", echo);
    http.Put("/echo", echo);
    http.Patch("/echo", echo);
    http.Delete("/echo", echo);
    http.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("status " + std::string(req.matches[1]), "text/plain");
    });
    http.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      ++slowHeld_;
      server_.Sleep(std::chrono::seconds(5));
      res.set_content("late", "text/plain");
    });
    auto toEcho = [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/echo?q=moved"); };
    http.Get("/redirect", toEcho);
    http.Post("/redirect", toEcho);
    http.Get(R"(/loop/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      ++loops_;
      res.set_redirect("/loop/" + std::to_string(std::stoi(req.matches[1]) + 1));
    });
    // n bytes, with their length declared or sent in chunks without one.
    http.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::string(std::stoul(req.matches[1]), 'b'), "application/octet-stream");
    });
    http.Get(R"(/chunked/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      const std::size_t total = std::stoul(req.matches[1]);
      res.set_chunked_content_provider("application/octet-stream", [this, total](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= total) {
          sink.done();
          return true;
        }
        const std::string chunk(std::min<std::size_t>(16384, total - offset), 'c');
        chunkBytesSent_ += chunk.size();
        return sink.write(chunk.data(), chunk.size());
      });
    });
    http.Get("/many-headers", [](const httplib::Request&, httplib::Response& res) {
      for (int i = 0; i < 100; ++i) res.set_header("X-Filler-" + std::to_string(i), std::string(1000, 'h'));
      res.set_content("ok", "text/plain");
    });
    http.set_logger([this](const httplib::Request&, const httplib::Response&) { ++requests_; });
    ASSERT_TRUE(server_.Start()) << server_.error();
  }

  HttpRequest Request(const std::string& method, const std::string& path) {
    HttpRequest request;
    request.method = method;
    request.url = server_.Url(path);
    request.timeoutSeconds = 5;
    return request;
  }

  testsupport::LocalServer server_;
  // Counted by the server's logger, which runs after the answer went out: a request the client
  // has seen answered may not be counted yet. Only for "nothing reached the server at all".
  std::atomic<int> requests_{0};
  // Counted in the handlers, so before the client sees the answer.
  std::atomic<int> echoes_{0};
  std::atomic<int> loops_{0};
  std::atomic<std::size_t> chunkBytesSent_{0};
  std::atomic<int> slowHeld_{0};
};

TEST_F(HttpClientNetTest, GetSendsHeadersAndQueryAndReadsResponseHeaders) {
  HttpRequest request = Request("GET", "/echo?q=hello%20world");
  request.headers = {{"X-Token", "abc 123"}, {"x-lower", "v"}};

  HttpResponse response = SendSync(request);

  ASSERT_TRUE(response.ok) << response.error;
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.Header("X-Method"), "GET");
  EXPECT_EQ(response.Header("x-query"), "hello world");
  EXPECT_EQ(response.Header("x-token"), "abc 123");
  EXPECT_EQ(response.Header("X-TOKEN"), "abc 123");
  EXPECT_EQ(response.Header("X-Lower"), "v");
  EXPECT_EQ(response.Header("Content-Type"), "application/octet-stream");
  EXPECT_EQ(response.Header("X-Absent"), "");
  EXPECT_TRUE(response.error.empty());
}

TEST_F(HttpClientNetTest, MethodsCarryTheBody) {
  // Binary body with a zero byte, big enough that curl would otherwise wait for 100-continue.
  std::string body = std::string("head\0tail", 9) + std::string(70000, 'b');
  for (const char* method : {"POST", "PUT", "PATCH", "DELETE"}) {
    SCOPED_TRACE(method);
    HttpRequest request = Request(method, "/echo");
    request.headers = {{"Content-Type", "application/json"}, {"X-Kind", "payload"}};
    request.body = body;

    HttpResponse response = SendSync(request);

    ASSERT_TRUE(response.ok) << response.error;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.Header("X-Method"), method);
    EXPECT_EQ(response.Header("X-Kind"), "payload");
    EXPECT_EQ(response.body.size(), body.size());
    EXPECT_TRUE(response.body == body);
  }
  // An empty POST is still a POST.
  HttpResponse empty = SendSync(Request("POST", "/echo"));
  ASSERT_TRUE(empty.ok) << empty.error;
  EXPECT_EQ(empty.Header("X-Method"), "POST");
  EXPECT_EQ(empty.body, "");
}

TEST_F(HttpClientNetTest, AnyStatusIsACompletedExchange) {
  for (long status : {200L, 404L, 500L}) {
    SCOPED_TRACE(status);
    HttpResponse response = SendSync(Request("GET", "/status/" + std::to_string(status)));
    EXPECT_TRUE(response.ok) << response.error;
    EXPECT_EQ(response.status, status);
    EXPECT_EQ(response.body, "status " + std::to_string(status));
    EXPECT_TRUE(response.error.empty());
  }
}

TEST_F(HttpClientNetTest, OnlyGetFollowsRedirectsAndAtMostFive) {
  HttpResponse get = SendSync(Request("GET", "/redirect"));
  ASSERT_TRUE(get.ok) << get.error;
  EXPECT_EQ(get.status, 200);
  EXPECT_EQ(get.Header("X-Query"), "moved");
  // Only the final response's headers are kept.
  EXPECT_EQ(get.Header("Location"), "");

  HttpResponse post = SendSync(Request("POST", "/redirect"));
  ASSERT_TRUE(post.ok) << post.error;
  EXPECT_EQ(post.status, 302);
  EXPECT_EQ(post.Header("Location"), "/echo?q=moved");

  HttpResponse loop = SendSync(Request("GET", "/loop/0"));
  EXPECT_FALSE(loop.ok);
  EXPECT_NE(loop.error.find("curl error 47"), std::string::npos) << loop.error;
  // The first request and five redirects.
  EXPECT_EQ(loops_.load(), 6);
}

TEST_F(HttpClientNetTest, TimeoutFailsWithoutWaitingForTheServer) {
  HttpRequest request = Request("GET", "/slow");
  request.timeoutSeconds = 0.3;

  auto start = std::chrono::steady_clock::now();
  HttpResponse response = SendSync(request);
  auto elapsed = std::chrono::steady_clock::now() - start;

  EXPECT_FALSE(response.ok);
  EXPECT_EQ(response.status, 0);
  EXPECT_NE(response.error.find("curl error 28"), std::string::npos) << response.error;
  // Did not hang until the server answered.
  EXPECT_LT(elapsed, std::chrono::seconds(4));
}

TEST_F(HttpClientNetTest, ConnectionRefusedIsATransportFailure) {
  testsupport::LocalServer closed;
  ASSERT_TRUE(closed.Start()) << closed.error();
  std::string url = closed.Url("/echo");
  closed.Stop();

  HttpResponse response = SendSync(HttpRequest{.url = url});

  EXPECT_FALSE(response.ok);
  EXPECT_EQ(response.status, 0);
  EXPECT_NE(response.error.find("curl error 7"), std::string::npos) << response.error;
}

TEST_F(HttpClientNetTest, FailuresAreLoggedWithoutSecrets) {
  testsupport::LocalServer closed;
  ASSERT_TRUE(closed.Start()) << closed.error();
  std::string base = "http://user:pa55word@127.0.0.1:" + std::to_string(closed.port());
  closed.Stop();
  LogCapture log;

  HttpRequest request{.method = "POST",
                      .url = base + "/report/event?token=QUERYSECRET#frag",
                      .headers = {{"Authorization", "Bearer HEADERSECRET"}},
                      .body = "BODYSECRET"};
  HttpResponse response = SendSync(request);

  EXPECT_FALSE(response.ok);
  std::string all = log.All();
  EXPECT_NE(all.find("warning: HTTP POST http://127.0.0.1:" + std::to_string(closed.port()) + "/report/event failed"),
            std::string::npos)
      << all;
  for (const char* secret : {"QUERYSECRET", "HEADERSECRET", "BODYSECRET", "pa55word", "frag"})
    EXPECT_EQ(all.find(secret), std::string::npos) << secret << " leaked: " << all;
}

TEST_F(HttpClientNetTest, RefusesRequestsThatCouldInjectHeaders) {
  std::vector<HttpRequest> bad = {
      HttpRequest{.url = server_.Url("/echo"), .headers = {{"X-Ok", "a\r\nX-Injected: 1"}}},
      HttpRequest{.url = server_.Url("/echo"), .headers = {{"X-Bad: 1\r\nX-Injected", "v"}}},
      HttpRequest{.method = "GET /echo HTTP/1.1\r\nX-Injected: 1\r\n\r\nGET", .url = server_.Url("/echo")},
      HttpRequest{.url = "file:///etc/passwd"},
  };
  for (const HttpRequest& request : bad) {
    HttpResponse response = SendSync(request);
    EXPECT_FALSE(response.ok) << request.url;
    EXPECT_FALSE(response.error.empty());
    EXPECT_TRUE(response.body.empty());
  }
  EXPECT_EQ(requests_.load(), 0);
}

}  // namespace

namespace {

TEST_F(HttpClientNetTest, RepliesOverTheSizeLimitFailWithoutBeingHeldWhole) {
  constexpr std::size_t kLimit = 100000;
  struct Case {
    std::string path;
    bool ok;
  };
  const Case cases[] = {
      {"/bytes/100000", true},
      {"/bytes/100001", false},
      {"/chunked/100000", true},
      {"/chunked/100001", false},
      {"/chunked/64000000", false},
  };
  for (const Case& c : cases) {
    LogCapture log;
    HttpRequest request = Request("GET", c.path);
    request.maxBodyBytes = kLimit;
    chunkBytesSent_ = 0;
    HttpResponse response = SendSync(request);
    EXPECT_EQ(response.ok, c.ok) << c.path << ": " << response.error;
    if (c.ok) {
      EXPECT_EQ(response.body.size(), kLimit) << c.path;
      continue;
    }
    EXPECT_EQ(response.error, "the reply is larger than 100000 bytes") << c.path;
    EXPECT_TRUE(response.body.empty()) << c.path;
    EXPECT_NE(log.All().find("warning: HTTP GET " + server_.Url(c.path) + " failed: the reply is larger than 100000 bytes"),
              std::string::npos)
        << log.All();
  }
  // The 64 MB reply was cut off long before its end.
  EXPECT_LT(chunkBytesSent_.load(), std::size_t{16} << 20);

  HttpResponse headers = SendSync(Request("GET", "/many-headers"));
  EXPECT_FALSE(headers.ok);
  EXPECT_EQ(headers.error, "the reply's headers are larger than 65536 bytes");
  EXPECT_EQ(engine::HttpRequest{}.maxBodyBytes, engine::kHttpDefaultMaxBodyBytes);
}

TEST_F(HttpClientNetTest, CancelAllEndsTransfersInFlightAndRefusesNewOnesUntilResumed) {
  HttpRequest silent = Request("GET", "/slow");
  silent.timeoutSeconds = 30;
  std::vector<HttpResponse> responses(3);
  std::vector<std::thread> threads;
  for (auto& response : responses) threads.emplace_back([&response, &silent] { response = SendSync(silent); });
  // Wait, by real time, until the server holds all three.
  const auto heldBy = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (slowHeld_.load() < 3 && std::chrono::steady_clock::now() < heldBy)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(slowHeld_.load(), 3) << "the transfers never reached the server";
  const auto cancelledAt = std::chrono::steady_clock::now();
  engine::HttpClient::CancelAll();
  for (auto& thread : threads) thread.join();
  const auto elapsed = std::chrono::steady_clock::now() - cancelledAt;
  for (const HttpResponse& response : responses) {
    EXPECT_FALSE(response.ok);
    EXPECT_EQ(response.error, "cancelled: the application is quitting");
  }
  // The server holds /slow for 5 s: the transfers did not wait for it.
  EXPECT_LT(elapsed, std::chrono::seconds(3));

  HttpResponse refused = SendSync(Request("GET", "/echo"));
  EXPECT_EQ(refused.error, "cancelled: the application is quitting");
  engine::HttpClient::Resume();
  EXPECT_TRUE(SendSync(Request("GET", "/echo")).ok);
  EXPECT_EQ(echoes_.load(), 1) << "the refused request never reached the server";
}

}  // namespace
