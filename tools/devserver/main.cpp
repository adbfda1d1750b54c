// kestrel-devserver: local stand-in for the game's servers, on 127.0.0.1 only.
// Protocols: configuration (config_protocol), administration (admin_protocol, with the desktop ad
// network's switch) and the winners page on --port; reward (reward_protocol) and reports
// (report_protocol) over HTTPS on --tls-port, with a ledger kept in <data folder>/ledger.sqlite.
// `kestrel-devserver events [--since T]` lists the stored event and login records.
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
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "ad_switch_state.h"
#include "admin_protocol.h"
#include "engine/json/bounded_json.h"
#include "config_protocol.h"
#include "events_listing.h"
#include "ledger.h"
#include "report_protocol.h"
#include "request_log.h"
#include "reward_protocol.h"
#include "server_mode.h"
#include "tls_files.h"

#ifndef KESTREL_ASSETS_DIR
// Without a definition from the build, the default configuration path is relative to the working
// directory.
#define KESTREL_ASSETS_DIR "assets"
#endif

namespace {

// All listeners and the probe in BindProblem use this loopback address. It must stay numeric,
// because inet_pton does not resolve host names.
constexpr const char* kHost = "127.0.0.1";

// Configuration files are checked up to this size; larger ones are served unchecked.
constexpr std::size_t kConfigCheckMaxBytes = 256u << 20;

// Warns (without refusing) when the configuration file is missing or not JSON the game reads.
void CheckConfigFile(const std::string& path) {
  std::string text;
  if (!devserver::ReadConfigFile(path, text)) {
    // Starting goes on because /config reads the file at each request, so one that appears later
    // is served without a restart.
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
  // The same option as on the server's socket; without it, a port with old connections in
  // TIME_WAIT would be reported as busy though the server could bind it.
  setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  inet_pton(AF_INET, kHost, &address.sin_addr);
  // Kept when the probe itself succeeds, for example because the port has become free in the
  // meantime.
  std::string problem = "the server could not be started";
  // listen is tried too, because on Linux two SO_REUSEADDR sockets can both bind while neither
  // listens, and the conflict shows only then. errno is read before close, which may overwrite it.
  if (bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(sock, 1) != 0)
    problem = errno == EADDRINUSE ? "the port is already in use by another server" : std::strerror(errno);
  close(sock);
  return problem;
}

// $XDG_DATA_HOME/kestrel-devserver, else ~/.local/share/kestrel-devserver.
std::string DefaultDataDir() {
  // A variable that is set but empty counts as unset. Without HOME the path starts at the working
  // directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/kestrel-devserver";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/kestrel-devserver";
}

bool OpenLedger(const std::string& dataDir, devserver::Ledger& ledger) {
  std::error_code ec;
  // The error_code form does not throw, and ec is not examined: if the folder is missing, opening
  // the database fails and supplies the message.
  std::filesystem::create_directories(dataDir, ec);
  std::string error;
  if (ledger.Open(dataDir + "/ledger.sqlite", error)) return true;
  std::cerr << "cannot open the ledger in " << dataDir << ": " << error << std::endl;
  return false;
}

int ListEvents(const std::string& dataDir, const std::string& since) {
  // Without --since, 0 selects everything received since 1970. A malformed value returns 2, a
  // ledger that cannot be opened returns 1.
  std::int64_t sinceMs = 0;
  if (!since.empty()) {
    const std::optional<std::int64_t> parsed = devserver::ParseSince(since, devserver::Ledger::NowMs());
    if (!parsed) {
      std::cerr << "--since: expected milliseconds, a date (2024-12-25[T10:00[:00]][Z]) or an age (90s, 15m, 2h, 1d)"
                << std::endl;
      return 2;
    }
    sinceMs = *parsed;
  }
  devserver::Ledger ledger;
  if (!OpenLedger(dataDir, ledger)) return 1;
  // Records of kind "error" are left out of this list.
  devserver::PrintEvents(ledger.Reports(sinceMs, {"event", "login"}), std::cout);
  return 0;
}

}  // namespace

// Parses the options, then either lists events or runs up to two servers sharing one mode, log and
// ledger: the --port server on this thread and the HTTPS one on tlsThread. Both ports are bound
// before either server accepts requests, so a bind failure can return 1 with no server thread to
// join.
int main(int argc, char** argv) {
  CLI::App app{"kestrel-devserver: configuration, reward and report servers for Kestrel development and tests "
               "(127.0.0.1 only)"};
  int port = 8765;
  std::string configFile = std::string(KESTREL_ASSETS_DIR) + "/Configs/GameConfig/GameConfig.json";
  bool https = false;
  std::string certFile;
  std::string keyFile;
  std::string fail = "none";
  int slowMs = 0;
  std::string adFill = "config";
  int adErrorCode = engine::AdErrorCode::kNoFill;
  // -1 leaves the latency as configured, while 0 is a real setting of no delay.
  int adLatencyMs = -1;
  app.add_option("--port", port, "TCP port on 127.0.0.1; 0 picks a free one")->check(CLI::Range(0, 65535));
  app.add_option("--config-file", configFile, "configuration group served by GET /config")->capture_default_str();
  auto* httpsFlag = app.add_flag("--https", https, "serve HTTPS (needs --cert and --key)");
  // needs() works one way: --cert and --key require --https. The reverse, --https without them, is
  // checked after parsing.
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
  std::string dataDir = DefaultDataDir();
  // -2 means the option was not given, since -1 is off and 0 asks for a free port. The range check
  // keeps it from being entered; the real port is worked out at binding.
  int tlsPort = -2;
  std::string tlsCert;
  std::string tlsKey;
  // The options below write straight into this struct, so its initial values are the defaults
  // shown in the help.
  devserver::RewardSettings reward;
  bool noNewcomer = false;
  app.add_option("--data-dir", dataDir, "folder of the ledger and the generated certificate")->capture_default_str();
  app.add_option("--tls-port", tlsPort, "HTTPS port of the reward and report servers (default: --port + 1, a free one "
                                        "with --port 0; -1: off)")
      ->check(CLI::Range(-1, 65535));
  app.add_option("--tls-cert", tlsCert, "PEM certificate for --tls-port (default: made in <data-dir>/tls)")
      ->check(CLI::ExistingFile);
  app.add_option("--tls-key", tlsKey, "PEM private key for --tls-cert")->check(CLI::ExistingFile);
  app.add_option("--cash-limit", reward.cashLimit, "cash-out amount and threshold, yuan")
      ->check(CLI::Range(1, 100000))->capture_default_str();
  app.add_option("--first-amount", reward.firstAmount, "envelope amount while the balance is below 0.50")
      ->check(CLI::Range(0.01, 10000.0))->capture_default_str();
  app.add_option("--min-amount", reward.minAmount, "least envelope amount")->check(CLI::Range(0.01, 10000.0))->capture_default_str();
  app.add_option("--max-amount", reward.maxAmount, "largest envelope amount")->check(CLI::Range(0.01, 10000.0))->capture_default_str();
  app.add_option("--grant-odds", reward.grantOdds, "chance that an offer request is granted")
      ->check(CLI::Range(0.0, 1.0))->capture_default_str();
  app.add_option("--daily-grants", reward.dailyGrants, "envelopes granted per device and day (0: no cap); beyond, a tip")
      ->check(CLI::Range(0, 100000));
  app.add_flag("--no-newcomer-envelope", noNewcomer, "new players start without a waiting envelope");
  app.add_option("--reward-seed", reward.seed, "seed of the grant and amount draws (0: from the clock)");
  std::string since;
  CLI::App* events = app.add_subcommand("events", "list the stored event and login records, newest last");
  // Passes options the subcommand does not know to the main app, so --data-dir may also follow
  // "events".
  events->fallthrough();
  events->add_option("--since", since, "only records received since T (milliseconds, a date or an age like 15m)");
  // Returns from main on a parsing error or after --help, so the code below sees only values that
  // passed the checks.
  CLI11_PARSE(app, argc, argv);
  reward.newcomerEnvelope = !noNewcomer;
  // Leaves before any port is bound or signal blocked, so events can be listed while a server runs
  // on the same folder.
  if (events->parsed()) return ListEvents(dataDir, since);
  // True when exactly one of the two is given. With neither, a certificate is generated further
  // down.
  if (tlsCert.empty() != tlsKey.empty()) {
    std::cerr << "--tls-cert and --tls-key go together" << std::endl;
    return 2;
  }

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
  // Must come before any thread starts, because threads inherit the mask. One that left SIGINT
  // unblocked could receive it, and the default action would end the process without the orderly
  // stop.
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

  // The mode is shared by the configuration, reward and report handlers, so one change through
  // /admin/mode reaches all three.
  devserver::ServerMode mode;
  mode.Set(devserver::ParseFailMode(fail).value_or(devserver::FailMode::None), slowMs);
  devserver::RequestLog log;
  devserver::AdSwitchState ads;
  ads.Set({engine::AdSwitch::ParseFill(adFill).value_or(engine::AdFill::Config), adErrorCode, adLatencyMs});
  devserver::RegisterConfigProtocol(*server, {configFile, &mode, &log});
  devserver::RegisterAdminProtocol(*server, mode, ads, log);
  // An idle kept-alive connection occupies a cpp-httplib worker thread, so one second frees
  // workers quickly.
  server->set_keep_alive_timeout(1);
  // cpp-httplib also sets SO_REUSEPORT, which lets a second server share a port that is in use
  // and split its requests: only SO_REUSEADDR here, so a busy port is refused.
  server->set_socket_options([](int sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });

  // The ledger and overrides are declared before tls, so they are destroyed after it; its handlers
  // keep their addresses.
  devserver::Ledger ledger;
  if (!OpenLedger(dataDir, ledger)) return 1;
  devserver::ReplyOverrides overrides;
  devserver::RegisterWinnersPage(*server, ledger);
  devserver::RegisterRewardAdmin(*server, overrides, log);
  std::unique_ptr<httplib::SSLServer> tls;
  // Filled only for a generated certificate, so that the start message can name the CA file a
  // client has to trust. With --tls-cert it stays empty and the note is omitted.
  std::string caFile;
  if (tlsPort != -1) {
    if (tlsCert.empty()) {
      devserver::TlsFiles files;
      std::string error;
      if (!devserver::EnsureTlsFiles(dataDir + "/tls", files, error)) {
        std::cerr << "cannot make the HTTPS certificate: " << error << std::endl;
        return 1;
      }
      tlsCert = files.certFile;
      tlsKey = files.keyFile;
      caFile = files.caFile;
    }
    tls = std::make_unique<httplib::SSLServer>(tlsCert.c_str(), tlsKey.c_str());
    if (!tls->is_valid()) {
      std::cerr << "cannot load the certificate or key for --tls-port" << std::endl;
      return 1;
    }
    tls->set_keep_alive_timeout(1);
    // The library refuses larger bodies before a handler sees them. PrintEvents parses with the
    // same limit, so the two should change together.
    tls->set_payload_max_length(devserver::kMaxReportBytes);
    devserver::RegisterRewardProtocol(*tls, {reward, &ledger, &mode, &overrides, &log});
    devserver::RegisterReportProtocol(*tls, ledger, mode, log);
  }

  // The two bind calls report differently, one with the port or a negative number and one with a
  // bool, so both are folded into bound: the real port, or zero or less on failure.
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

  std::thread tlsThread;
  if (tls) {
    // With the default --port 8765 the HTTPS port is 8766. With --port 0 a free port is picked
    // here too, because the main port's neighbour may be taken.
    const int wanted = tlsPort >= 0 ? tlsPort : (port == 0 ? 0 : port + 1);
    const int tlsBound = wanted == 0 ? tls->bind_to_any_port(kHost) : (tls->bind_to_port(kHost, wanted) ? wanted : -1);
    if (tlsBound <= 0) {
      std::cerr << "cannot listen on " << kHost << ":" << wanted << " for HTTPS" << std::endl;
      return 1;
    }
    // Only the accept loop runs on the thread. Binding stays on the main thread so that its
    // failure can still be returned as the exit code.
    tlsThread = std::thread([&tls] { tls->listen_after_bind(); });
    // Printed before the main "listening on" line, which tells a waiting caller that all is up.
    log.Print("reward server on https://" + std::string(kHost) + ":" + std::to_string(tlsBound) +
              (caFile.empty() ? std::string() : " (CA " + caFile + ")"));
  }

  std::thread watcher([&] {
    int received = 0;
    // Waits for one of the blocked signals. Stopping the server makes listen_after_bind on the
    // main thread return, and main then does the remaining cleanup.
    sigwait(&signals, &received);
    mode.Shutdown();
    server->stop();
    if (tls) tls->stop();
  });
  // Detached because the server can also end without a signal; a join would then wait in sigwait
  // forever.
  watcher.detach();

  log.Print("ledger " + std::filesystem::absolute(dataDir + "/ledger.sqlite").string() + ", cash limit " +
            std::to_string(reward.cashLimit));
  // Prints bound, not port, so with --port 0 a caller can read the chosen port here. It has to
  // come before listen_after_bind, which blocks until the server stops.
  log.Print(std::string("listening on ") + kHost + ":" + std::to_string(bound) + (https ? " (https)" : ""));
  log.Print("config file " + std::filesystem::absolute(configFile).string() + ", fail=" + fail +
            ", slow-ms=" + std::to_string(slowMs));
  const bool ok = server->listen_after_bind();
  // Reached after a signal and also when listening ends by itself, in which case the watcher has
  // stopped nothing, so the shutdown is repeated here.
  mode.Shutdown();
  if (tls) {
    tls->stop();
    // stop() lets the thread's loop end and the join then returns. Destroying a std::thread that
    // is still joinable would call std::terminate.
    tlsThread.join();
  }
  return ok ? 0 : 1;
}
