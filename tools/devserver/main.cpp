// kestrel-devserver: local stand-in for the game's servers, on 127.0.0.1 only.
// Protocols: configuration (config_protocol), administration (admin_protocol, with the desktop ad
// network's switch).
#include <httplib.h>
#include <signal.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "ad_switch_state.h"
#include "admin_protocol.h"
#include "config_protocol.h"
#include "request_log.h"
#include "server_mode.h"

#ifndef KESTREL_ASSETS_DIR
#define KESTREL_ASSETS_DIR "assets"
#endif

namespace {

constexpr const char* kHost = "127.0.0.1";

// Warns (without refusing) when the configuration file is missing or not JSON.
void CheckConfigFile(const std::string& path) {
  std::string text;
  if (!devserver::ReadConfigFile(path, text)) {
    std::cerr << "warning: configuration file " << path << " cannot be read; /config will answer 500" << std::endl;
    return;
  }
  if (nlohmann::json::parse(text, nullptr, false).is_discarded())
    std::cerr << "warning: configuration file " << path << " is not valid JSON; it is served as it is" << std::endl;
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
  std::string adFill = "config";
  int adErrorCode = engine::AdErrorCode::kNoFill;
  int adLatencyMs = -1;
  app.add_option("--port", port, "TCP port on 127.0.0.1; 0 picks a free one")->check(CLI::Range(0, 65535));
  app.add_option("--config-file", configFile, "configuration group served by GET /config")->capture_default_str();
  auto* httpsFlag = app.add_flag("--https", https, "serve HTTPS (needs --cert and --key)");
  app.add_option("--cert", certFile, "PEM certificate for --https")->needs(httpsFlag)->check(CLI::ExistingFile);
  app.add_option("--key", keyFile, "PEM private key for --https")->needs(httpsFlag)->check(CLI::ExistingFile);
  app.add_option("--fail", fail, "answer protocol requests with: none, 500, close (drop the connection)")
      ->check(CLI::IsMember({"none", "500", "close"}));
  app.add_option("--slow-ms", slowMs, "delay every protocol answer by this many milliseconds")
      ->check(CLI::Range(0, 600000));
  app.add_option("--ad-fill", adFill,
                 "desktop ad network: config, always, never (no fill) or fail (with --ad-error-code)")
      ->check(CLI::IsMember({"config", "always", "never", "fail"}));
  app.add_option("--ad-error-code", adErrorCode, "error code of failed ad loads under --ad-fill fail");
  app.add_option("--ad-latency-ms", adLatencyMs, "desktop ad network: load latency in milliseconds (-1: as configured)")
      ->check(CLI::Range(-1, engine::AdSwitch::kMaxLatencyMs));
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
  devserver::AdSwitchState ads;
  ads.Set({engine::AdSwitch::ParseFill(adFill).value_or(engine::AdFill::Config), adErrorCode, adLatencyMs});
  devserver::RegisterConfigProtocol(*server, {configFile, &mode, &log});
  devserver::RegisterAdminProtocol(*server, mode, ads, log);
  server->set_keep_alive_timeout(1);

  int bound = port;
  if (port == 0) {
    bound = server->bind_to_any_port(kHost);
  } else if (!server->bind_to_port(kHost, port)) {
    bound = -1;
  }
  if (bound <= 0) {
    std::cerr << "cannot listen on " << kHost << ":" << port << std::endl;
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
