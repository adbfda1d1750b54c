// A time limit for code that loops forever when it is broken, so that a test fails within
// seconds instead of holding up the whole run.
//
//   testing_support::Watchdog limit(std::chrono::seconds(10), "the coin draw");
//   ... code that might never return ...
// When the watchdog is still alive after the limit, "<what> did not finish within N s" goes to
// standard error and the process exits with status 1 at once: the stuck code still runs on the
// test's thread, so nothing can be unwound. Destroying the watchdog in time ends it quietly.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

class Watchdog {
 public:
  Watchdog(std::chrono::seconds limit, std::string what)
      : thread_([this, limit, what = std::move(what)] {
          std::unique_lock lock(mutex_);
          if (wake_.wait_for(lock, limit, [this] { return done_; })) return;
          std::fprintf(stderr, "%s did not finish within %lld s\n", what.c_str(),
                       static_cast<long long>(limit.count()));
          std::fflush(stderr);
          std::_Exit(1);
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;  // last: started once the members it uses exist
};

}  // namespace testing_support
