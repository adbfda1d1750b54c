// BenchEngine: a headless engine on a throwaway data folder, for the benchmarks.
//
//   BenchEngine engine("merge", 90, 160, true)   folder "kestrel-<name>-bench-<pid>-<n>", seed 1,
//                                               no log file, one worker; silent = no audio
//   engine.runtime(), engine.engine()           the engine's runtime, the whole engine
//   ~BenchEngine()                              engine shut down, then the folder removed
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/composite/engine.h"

namespace bench {

class BenchEngine {
 public:
  BenchEngine(const std::string& name, int width, int height, bool silent) : dataDir_(MakeDataDir(name)) {
    engine::EngineOptions options;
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
