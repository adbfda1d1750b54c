// BenchEngine: a headless engine on a throwaway data folder, for the benchmarks.
//
//   BenchEngine engine("merge", 90, 160, true)   folder "kestrel-<name>-bench-<pid>-<n>", seed 1,
//                                               no log file, one worker; silent = no audio
//   BenchEngine engine("shooter", 450, 800, true, BenchEngine::kNoServer)
//                                               on a copy of the packaged assets whose server
//                                               addresses name a port nobody listens on, so a
//                                               development server running on this machine
//                                               does not change the figures
//   engine.runtime(), engine.engine()           the engine's runtime, the whole engine
//   ~BenchEngine()                              engine shut down, then the folder removed
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>

#include "engine/composite/engine.h"

namespace bench {

class BenchEngine {
 public:
  static constexpr bool kNoServer = true;

  BenchEngine(const std::string& name, int width, int height, bool silent, bool noServer = false)
      : dataDir_(MakeDataDir(name)) {
    engine::EngineOptions options;
    if (noServer) options.assetsDir = AssetsWithoutServer(dataDir_ / "assets").string();
    options.headless = true;
    options.width = width;
    options.height = height;
    options.dataDir = dataDir_.string();
    options.seed = 1;
    options.logToFile = false;
    options.silent = silent;
    options.workerThreads = 1;
    engine_ = std::make_unique<engine::Engine>(options);
  }
  ~BenchEngine() {
    engine_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
  }
  BenchEngine(const BenchEngine&) = delete;
  BenchEngine& operator=(const BenchEngine&) = delete;

  engine::Runtime& runtime() { return engine_->runtime(); }
  engine::Engine& engine() { return *engine_; }

 private:
  // The configuration server (HTTP) and the reward server (HTTPS) of the packaged assets.
  static constexpr const char* kPackagedServers[] = {"127.0.0.1:8765", "127.0.0.1:8766"};
  static constexpr const char* kNoServerAddress = "127.0.0.1:1";  // refused at once on loopback

  static std::filesystem::path AssetsWithoutServer(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::copy(KESTREL_ASSETS_DIR, dir, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ignored);
    for (const char* file :
         {"Configs/AppConfig.json", "Configs/GameConfig/GameConfig.json", "Configs/ServerSettings.json"}) {
      std::ifstream in(dir / file);
      std::stringstream text;
      text << in.rdbuf();
      std::string s = text.str();
      for (const std::string server : kPackagedServers)
        for (std::size_t at = s.find(server); at != std::string::npos; at = s.find(server, at))
          s.replace(at, server.size(), kNoServerAddress);
      std::ofstream(dir / file, std::ios::trunc) << s;
    }
    return dir;
  }

  static std::filesystem::path MakeDataDir(const std::string& name) {
    static int made = 0;
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("kestrel-" + name + "-bench-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(++made));
    std::filesystem::create_directories(dir);
    return dir;
  }

  std::filesystem::path dataDir_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace bench
