// The development server (tools/devserver) as a child process on a free loopback port.
//
//   testing_support::DevServer server({"--config-file", file});   starts "kestrel-devserver --port 0 ..."
//                                        (with a fresh --data-dir of its own unless one is given)
//   server.ok(), server.error()          started and listening / why not
//   server.port(), server.BaseUrl()      "http://127.0.0.1:PORT" ("https://..." with --https)
//   server.Url("/config")
//   server.rewardPort(), RewardUrl("/login/v2")   the HTTPS reward and report server
//   server.caFile()                      the CA its certificate was made with (trust it in clients)
//   server.dataDir()                     the ledger's folder
//   server.SetMode("500" | "close" | "none", slowMs)   POST /admin/mode (plain HTTP servers)
//   server.Lines()                       its standard output so far, one entry per line
//   server.WaitForLine(text[, timeout])    true once a line containing text has been printed
//   server.WaitForLines(text, n[, timeout])   true once n such lines have been printed
//   server.Stop()                        SIGTERM, then SIGKILL after 5 s; also on destruction
// Lines() lags behind the server: it logs a request before answering it, but the line reaches
// this process through a pipe and a reader thread, so a client may see the answer first. To
// count requests, wait for their lines.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace testing_support {

class DevServer {
 public:
  explicit DevServer(std::vector<std::string> args = {});
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  int port() const { return port_; }
  std::string BaseUrl() const;
  std::string Url(const std::string& path) const { return BaseUrl() + path; }
  int rewardPort() const { return rewardPort_; }
  std::string RewardUrl(const std::string& path = "") const;
  const std::string& caFile() const { return caFile_; }
  const std::string& dataDir() const { return dataDir_; }

  bool SetMode(const std::string& fail, int slowMs = 0);
  std::vector<std::string> Lines() const;
  // How long a line may take: the wait ends as soon as it is printed, so a loaded machine
  // gets room without slowing a quick one.
  static constexpr std::chrono::milliseconds kLineWait{10'000};
  bool WaitForLine(const std::string& text, std::chrono::milliseconds timeout = kLineWait) {
    return WaitForLines(text, 1, timeout);
  }
  bool WaitForLines(const std::string& text, std::size_t count, std::chrono::milliseconds timeout = kLineWait);
  void Stop();

 private:
  void ReadOutput(int fd);

  pid_t pid_ = -1;
  int port_ = 0;
  int rewardPort_ = 0;
  std::string caFile_;
  std::string dataDir_;
  std::optional<TempDir> ownData_;
  bool https_ = false;
  std::string error_;
  std::thread reader_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
  bool eof_ = false;
};

}  // namespace testing_support
