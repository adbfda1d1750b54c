/*
 * Holds the switches that make the server slow or failing on purpose. Handlers call Apply before
 * their own work and must return at once when it gives true, since the response is then already
 * set. Shutdown ends running delays early.
 */
#include "server_mode.h"

#include <chrono>

namespace devserver {

std::optional<FailMode> ParseFailMode(const std::string& text) {
  if (text == "none" || text.empty()) return FailMode::None;
  if (text == "500") return FailMode::Status500;
  if (text == "close") return FailMode::Close;
  // Lets the caller tell an unknown word from a valid "none".
  return std::nullopt;
}

const char* FailModeName(FailMode mode) {
  switch (mode) {
    case FailMode::Status500:
      return "500";
    case FailMode::Close:
      return "close";
    case FailMode::None:
      break;
  }
  return "none";
}

void ServerMode::Set(FailMode fail, int slowMs) {
  fail_ = fail;
  slowMs_ = slowMs < 0 ? 0 : slowMs;
}

bool ServerMode::Apply(httplib::Response& res) {
  if (const int delay = slowMs_.load(); delay > 0) {
    std::unique_lock lock(mutex_);
    // Returns early only on shutdown; the failure mode still applies after the wait.
    wake_.wait_for(lock, std::chrono::milliseconds(delay), [this] { return shuttingDown_; });
  }
  switch (fail_.load()) {
    case FailMode::Status500:
      res.status = 500;
      res.set_content("{\"error\":\"failing on purpose\"}", "application/json");
      return true;
    case FailMode::Close:
      // Headers go out, then the body provider gives up: the connection is dropped.
      res.set_chunked_content_provider("application/json",
                                       [](std::size_t, httplib::DataSink&) { return false; });
      return true;
    case FailMode::None:
      break;
  }
  return false;
}

void ServerMode::Shutdown() {
  {
    // Set under the lock so that a waiter between its test and its sleep cannot miss the wake-up.
    std::lock_guard lock(mutex_);
    shuttingDown_ = true;
  }
  wake_.notify_all();
}

}  // namespace devserver
