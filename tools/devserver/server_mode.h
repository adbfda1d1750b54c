// Failure and slowness switches shared by every protocol of the development server.
//
//   ServerMode mode;                        fail: None, Status500 or Close; slowMs: delay
//   mode.Set(fail, slowMs), mode.fail(), mode.slowMs()
//   mode.Apply(res) -> bool                 waits slowMs (cut short by Shutdown), then, when
//                                           failing, fills res (500, or a reply that closes the
//                                           connection) and answers true: the handler stops
//   mode.Shutdown()                         wakes every waiting handler
//   ParseFailMode("none" | "500" | "close"), FailModeName(mode)
#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

namespace devserver {

enum class FailMode { None, Status500, Close };

std::optional<FailMode> ParseFailMode(const std::string& text);
const char* FailModeName(FailMode mode);

class ServerMode {
 public:
  void Set(FailMode fail, int slowMs);
  FailMode fail() const { return fail_.load(); }
  int slowMs() const { return slowMs_.load(); }
  bool Apply(httplib::Response& res);
  void Shutdown();

 private:
  std::atomic<FailMode> fail_{FailMode::None};
  std::atomic<int> slowMs_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool shuttingDown_ = false;
};

}  // namespace devserver
