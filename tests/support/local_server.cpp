/*
 * Serves HTTP or HTTPS on a loopback port from a background thread. Start binds the port, hands
 * the accept loop to the thread and returns once that loop runs or has failed. Stop wakes sleeping
 * handlers before it stops the server, since the join has to wait for them.
 */
#include "support/local_server.h"

#include <atomic>

namespace testsupport {

LocalServer::LocalServer() : server_(std::make_unique<httplib::Server>()) {
  server_->set_keep_alive_timeout(1);
}

LocalServer::LocalServer(const std::string& certFile, const std::string& keyFile)
    : server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())), tls_(true) {
  server_->set_keep_alive_timeout(1);
}

LocalServer::~LocalServer() { Stop(); }

bool LocalServer::Start() {
  // A repeated call only reports the state and does not bind a second port.
  if (thread_.joinable()) return running();
  if (!server_->is_valid()) {
    error_ = "the server certificate or key could not be loaded";
    return false;
  }
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) {
    port_ = 0;
    error_ = "cannot bind a loopback port";
    return false;
  }
  // Tells the wait below that listening returned early, which would otherwise loop forever. The
  // thread shares ownership, so the flag outlives this call.
  auto ended = std::make_shared<std::atomic<bool>>(false);
  thread_ = std::thread([server = server_.get(), ended] {
    server->listen_after_bind();
    ended->store(true);
  });
  // The socket already listens; wait until the accept loop runs so that Stop() can end it.
  while (!server_->is_running() && !ended->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!server_->is_running()) {
    // Joined here so that thread_ is no longer joinable and a later Stop has nothing to end.
    thread_.join();
    error_ = "the server stopped while starting";
    return false;
  }
  return true;
}

void LocalServer::Stop() {
  {
    // Changing the flag under the lock keeps a handler from missing the wake-up between its check
    // and its wait.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
}

bool LocalServer::running() const { return server_->is_running(); }

std::string LocalServer::BaseUrl() const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

std::string LocalServer::Url(const std::string& path) const { return BaseUrl() + path; }

bool LocalServer::Sleep(std::chrono::milliseconds duration) {
  std::unique_lock lock(mutex_);
  // wait_for gives the predicate's value, so it is negated: true means the time ran out with no
  // stop. Once stopping_ is set, later calls return false at once.
  return !wake_.wait_for(lock, duration, [this] { return stopping_; });
}

}  // namespace testsupport
