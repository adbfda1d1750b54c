// HttpClient::Send: the exchange and its completion run off the calling thread.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/log/log.h"
#include "engine/net/http_client.h"
#include "engine/threads/main_thread_dispatcher.h"
#include "support/local_server.h"

namespace {

using engine::HttpRequest;
using engine::HttpResponse;

class HttpSendNetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.http().Get("/ping", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("pong", "text/plain");
    });
    ASSERT_TRUE(server_.Start()) << server_.error();
  }

  testsupport::LocalServer server_;
};

TEST_F(HttpSendNetTest, CompletesOnAWorkerThread) {
  for (bool withPool : {true, false}) {
    SCOPED_TRACE(withPool ? "worker pool" : "no pool");
    std::optional<engine::WorkerPool> pool;
    if (withPool) pool.emplace(2);
    std::promise<std::pair<std::thread::id, HttpResponse>> done;
    auto result = done.get_future();

    engine::HttpClient::Send(HttpRequest{.url = server_.Url("/ping")}, [&done](const HttpResponse& response) {
      done.set_value({std::this_thread::get_id(), response});
    });

    ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    auto [thread, response] = result.get();
    EXPECT_NE(thread, std::this_thread::get_id());
    ASSERT_TRUE(response.ok) << response.error;
    EXPECT_EQ(response.body, "pong");
  }
}

TEST_F(HttpSendNetTest, FailuresAndThrowingCompletionsAreReportedNotFatal) {
  engine::WorkerPool pool(1);
  std::mutex mutex;
  std::string exceptions;
  int logId = engine::Log::Subscribe([&](engine::LogLevel level, const std::string& text) {
    std::lock_guard lock(mutex);
    if (level == engine::LogLevel::Exception) exceptions += text;
  });
  std::promise<HttpResponse> failed;
  std::promise<void> thrown;

  engine::HttpClient::Send(HttpRequest{.url = "http://127.0.0.1:1/none", .timeoutSeconds = 2},
                           [&failed](const HttpResponse& response) { failed.set_value(response); });
  engine::HttpClient::Send(HttpRequest{.url = server_.Url("/ping")}, [&thrown](const HttpResponse&) {
    thrown.set_value();
    throw std::runtime_error("handler broke");
  });
  // A request without a completion still runs.
  engine::HttpClient::Send(HttpRequest{.url = server_.Url("/ping")}, nullptr);

  auto failure = failed.get_future();
  ASSERT_EQ(failure.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_FALSE(failure.get().ok);
  ASSERT_EQ(thrown.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  // One worker runs the queue in order: once it has drained, the throw has been handled.
  std::promise<void> drained;
  engine::WorkerPool::Run([&drained] { drained.set_value(); });
  ASSERT_EQ(drained.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  engine::Log::Unsubscribe(logId);
  std::lock_guard lock(mutex);
  EXPECT_NE(exceptions.find("handler broke"), std::string::npos) << exceptions;
}

}  // namespace
