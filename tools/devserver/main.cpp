// kestrel-devserver: local stand-in for the game's servers, on 127.0.0.1 only.
// Protocols: configuration (config_protocol), administration (admin_protocol).
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "admin_protocol.h"
#include "engine/json/bounded_json.h"
#include "config_protocol.h"
#include "request_log.h"
#include "server_mode.h"

#ifndef KESTREL_ASSETS_DIR
#define KESTREL_ASSETS_DIR "assets"
#endif

namespace {

constexpr const char* kHost = "127.0.0.1";

// Configuration files are checked up to this size; larger ones are served unchecked.
constexpr std::size_t kConfigCheckMaxBytes = 256u << 20;

// Warns (without refusing) when the configuration file is missing or not JSON the game reads.
void CheckConfigFile(const std::string& path) {
  std::string text;
  if (!devserver::ReadConfigFile(path, text)) {
    std::cerr << "warning: configuration file " << path << " cannot be read; /config will answer 500" << std::endl;
    return;
  }
  if (const engine::JsonParse parsed = engine::ParseBoundedJson(text, kConfigCheckMaxBytes); !parsed.ok())
    std::cerr << "warning: configuration file " << path << " is " << parsed.error << "; it is served as it is"
              << std::endl;
}

// Why binding the port failed, found by binding a plain socket the same way.
std::string BindProblem(int port) {
  const int sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (sock < 0) return std::strerror(errno);
  int yes = 1;
  setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  inet_pton(AF_INET, kHost, &address.sin_addr);
  std::string problem = "the server could not be started";
  if (bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(sock, 1) != 0)
    problem = errno == EADDRINUSE ? "the port is already in use by another server" : std::strerror(errno);
  close(sock);
  return problem;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"kestrel-devserver: configuration server for Kestrel development and tests (127.0.0.1 only)"};
  int port = 8765;
  std::string configFile = std::string(KESTREL_ASSETS_DIR) + "/Configs/GameConfig/GameConfig.json";
  bool https = false;
  std::string certFile;
  std::string keyFile;
  std::string fail = "none";
  int slowMs = 0;
  app.add_option("--port", port, "TCP port on 127.0.0.1; 0 picks a free one")->check(CLI::Range(0, 65535));
  app.add_option("--config-file", configFile, "configuration group served by GET /config")->capture_default_str();
  auto* httpsFlag = app.add_flag("--https", https, "serve HTTPS (needs --cert and --key)");
  app.add_option("--cert", certFile, "PEM certificate for --https")->needs(httpsFlag)->check(CLI::ExistingFile);
  app.add_option("--key", keyFile, "PEM private key for --https")->needs(httpsFlag)->check(CLI::ExistingFile);
  app.add_option("--fail", fail, "answer protocol requests with: none, 500, close (drop the connection)")
      ->check(CLI::IsMember({"none", "500", "close"}));
  app.add_option("--slow-ms", slowMs, "delay every protocol answer by this many milliseconds")
      ->check(CLI::Range(0, 600000));
  CLI11_PARSE(app, argc, argv);

  if (https && (certFile.empty() || keyFile.empty())) {
    std::cerr << "--https needs --cert and --key" << std::endl;
    return 2;
  }
  CheckConfigFile(configFile);

  // SIGINT and SIGTERM are taken by a watcher thread that stops the server.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  std::unique_ptr<httplib::Server> server;
  if (https) {
    auto tls = std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
    if (!tls->is_valid()) {
      std::cerr << "cannot load the certificate or key for --https" << std::endl;
      return 1;
    }
    server = std::move(tls);
  } else {
    server = std::make_unique<httplib::Server>();
  }

  devserver::ServerMode mode;
  mode.Set(devserver::ParseFailMode(fail).value_or(devserver::FailMode::None), slowMs);
  devserver::RequestLog log;
  devserver::RegisterConfigProtocol(*server, {configFile, &mode, &log});
  devserver::RegisterAdminProtocol(*server, mode, log);
  server->set_keep_alive_timeout(1);
  // cpp-httplib also sets SO_REUSEPORT, which lets a second server share a port that is in use
  // and split its requests: only SO_REUSEADDR here, so a busy port is refused.
  server->set_socket_options([](int sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });

  int bound = port;
  if (port == 0) {
    bound = server->bind_to_any_port(kHost);
  } else if (!server->bind_to_port(kHost, port)) {
    bound = -1;
  }
  if (bound <= 0) {
    std::cerr << "cannot listen on " << kHost << ":" << port << ": " << BindProblem(port) << std::endl;
    return 1;
  }

  std::thread watcher([&] {
    int received = 0;
    sigwait(&signals, &received);
    mode.Shutdown();
    server->stop();
  });
  watcher.detach();

  log.Print(std::string("listening on ") + kHost + ":" + std::to_string(bound) + (https ? " (https)" : ""));
  log.Print("config file " + std::filesystem::absolute(configFile).string() + ", fail=" + fail +
            ", slow-ms=" + std::to_string(slowMs));
  const bool ok = server->listen_after_bind();
  mode.Shutdown();
  return ok ? 0 : 1;
}
