// Quitting with network transfers in flight: the time from Engine::Quit to the engine being
// gone, while four requests wait on a server that accepted them and never answers (and with
// none, for comparison). Without
// cancelling, the worker pool would wait out the requests' 10 s timeout.
//
//   quit_bench
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/composite/engine.h"
#include "engine/net/http_client.h"
#include "engine/store/player_prefs.h"

namespace {

// A listening socket that is never accepted from: the kernel completes each connection and
// holds the request, and no answer ever comes.
class SilentServer {
 public:
  SilentServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd_, 64);
    socklen_t size = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() { close(fd_); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// state.range(0) transfers in flight (0: the engine's own quit and shut-down, for comparison).
void QuitWithTransfersInFlight(benchmark::State& state) {
  const int transfers = static_cast<int>(state.range(0));
  SilentServer server;
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("kestrel-quit-bench-" + std::to_string(getpid()));
  for (auto _ : state) {
    state.PauseTiming();
    engine::EngineOptions options;
    options.headless = true;
    options.dataDir = data.string();
    options.logToFile = false;
    options.workerThreads = 4;
    auto eng = std::make_unique<engine::Engine>(options);
    std::atomic<int> done{0};
    for (int i = 0; i < transfers; ++i)
      engine::HttpClient::Send({.url = server.Url()}, [&done](const engine::HttpResponse&) { ++done; });
    engine::PlayerPrefs::SetInt("COINS", 250);
    eng->runtime().RunFrames(3);
    // Give the transfers time to connect and send their requests.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    state.ResumeTiming();

    eng->Quit();
    eng.reset();

    state.PauseTiming();
    if (done.load() != transfers) state.SkipWithError("a transfer did not complete");
    state.ResumeTiming();
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}
BENCHMARK(QuitWithTransfersInFlight)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
