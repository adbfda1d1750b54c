// A whole headless engine on a fresh data folder, for scenario tests.
//
//   HeadlessGame game;                 // default screen (450 x 800), seed 1, own data folder
//   game.Load("Demo");                 // scenes::RegisterAll + LoadSceneNow
//   game.Play("0.1 down 0.5 0.5\n0.2 up 0.5 0.5\n");   // an input script, replayed from now on
//                                      (host lines go to the current host bridge, if any)
//   game.Frames(30); game.Seconds(2.0);
//   game.RunUntil(done, 10.0)          frames until done(), 10 s of game time or 15 s of real time
//   game.engine().renderer().ReadPixel(x, y)
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/composite/engine.h"
#include "engine/core/screen_size.h"
#include "engine/input/input_script.h"
#include "support/temp_dir.h"

namespace testing_support {

struct HeadlessOptions {
  int width = engine::kDefaultScreenWidth;
  int height = engine::kDefaultScreenHeight;
  std::uint64_t seed = 1;
  std::string dataDir;  // "" = a fresh temp folder
};

class HeadlessGame {
 public:
  explicit HeadlessGame(HeadlessOptions options = {});
  ~HeadlessGame();

  engine::Engine& engine() { return *engine_; }
  engine::Runtime& runtime() { return engine_->runtime(); }
  const std::string& dataDir() const { return dataDir_; }

  void Load(const std::string& scene);
  // Script times are relative to the current game time.
  void Play(const std::string& scriptText);
  void Frames(int n) { runtime().RunFrames(n); }
  void Seconds(float s) { runtime().RunSeconds(s); }
  // Frames until done(), maxGameSeconds of game time or maxRealSeconds of real time, paced as
  // `kestrel --headless` paces them while a transfer is in flight (Engine::StepHeadless).
  bool RunUntil(const std::function<bool()>& done, double maxGameSeconds, double maxRealSeconds = 15.0);
  // Screen pixel from viewport coordinates (0..1, bottom left).
  int PixelX(float vx) const;
  int PixelY(float vy) const;

 private:
  std::optional<TempDir> temp_;
  std::string dataDir_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::InputScriptPlayer> player_;
  HeadlessOptions options_;
};

}  // namespace testing_support
