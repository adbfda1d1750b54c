// tests/support: an httplib server on a free loopback port, served from a background thread.
//
//   testsupport::LocalServer server;                                   plain HTTP
//   testsupport::LocalServer server(certs.certFile(), certs.keyFile()); HTTPS with that certificate
//   server.http().Get("/path", handler)    register routes before Start()
//   server.Start()                         -> bool; binds 127.0.0.1 on a free port, returns once serving
//   server.port(), server.BaseUrl()        the port; "http://127.0.0.1:PORT" or "https://127.0.0.1:PORT"
//   server.Url("/path")                    BaseUrl() + path
//   server.Sleep(duration)                 for handlers: waits, but wakes as soon as Stop() begins
//   server.Stop()                          stops accepting, waits for running handlers, joins (also on destruction)
//   server.error()                         why Start() failed
// Idle keep-alive connections are dropped after a second so that Stop() never waits long.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class LocalServer {
 public:
  LocalServer();                                                      // HTTP
  LocalServer(const std::string& certFile, const std::string& keyFile);  // HTTPS
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  httplib::Server& http() { return *server_; }
  bool Start();
  void Stop();
  bool running() const;
  bool tls() const { return tls_; }
  int port() const { return port_; }
  std::string BaseUrl() const;
  std::string Url(const std::string& path) const;
  const std::string& error() const { return error_; }

  // Returns true when the full duration passed, false when Stop() cut it short.
  bool Sleep(std::chrono::milliseconds duration);

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  bool tls_ = false;
  int port_ = 0;
  std::string error_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
};

}  // namespace testsupport
