// One frame of the shooter as `kestrel --headless` runs it: the game's first scene with its
// launch objects and the desktop host, played by bench/scripts/shooter_play.txt (started again
// whenever it ends), with the heap allocations of the main thread counted. No configuration
// server answers (the packaged configuration is used), so the loader asks again every second.
//
//   shooter_frame_bench                                   all variants
//   shooter_frame_bench --benchmark_filter=Play           the played frames only
//
// Variants: Idle (the first screen, untouched) and Play (the script), each with the pixels
// unread (as headless runs them) and drawn every frame (as a window draws them).
// Counters: allocs and bytes per frame on the main thread; draw_allocs: of those, the ones
// made in the Draw phase; redrawn: screen pixels drawn per frame (450 x 800 = 360,000 whole).
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "bench_engine.h"
#include "engine/composite/engine.h"
#include "engine/core/runtime.h"
#include "engine/host/desktop_host.h"
#include "engine/input/input_script.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "heap_counter.h"
#include "scenes/scene_registry.h"

namespace {

using bench::HeapCounter;

// Frames run before measuring: start-up, the first layouts and caches.
constexpr int kWarmFrames = 90;

class ShooterWorld {
 public:
  ShooterWorld(bool play, bool drawn)
      : engine_("shooter", 450, 800, true, bench::BenchEngine::kNoServer), host_(engine_.runtime()) {
    engine::Log::SetStderr(false);
    engine_.engine().renderer().SetDrawEveryFrame(drawn);
    scenes::RegisterAll();
    scenes::Start(scenes::DefaultScene());
    if (play) {
      std::optional<engine::InputScript> script = engine::InputScript::Load(KESTREL_BENCH_DIR "/scripts/shooter_play.txt");
      if (script) script_ = std::move(*script);
    }
    // Counts the Draw phase's allocations apart: hooks at the phase's two ends.
    engine_.runtime().AddHook(engine::Phase::Draw, [this] { drawStart_ = HeapCounter::calls(); }, -1000000);
    engine_.runtime().AddHook(engine::Phase::Draw, [this] {
      drawCalls_ += HeapCounter::calls() - drawStart_;
      const engine::RenderStats& stats = engine_.engine().renderer().stats();
      if (stats.framesDrawn != lastDrawn_) redrawn_ += stats.pixelsRedrawn;
      lastDrawn_ = stats.framesDrawn;
    }, 1000000);
    for (int i = 0; i < kWarmFrames; ++i) Step();
  }
  ~ShooterWorld() { engine::Log::SetStderr(true); }

  void Step() {
    if (!script_.events.empty() && (!player_ || player_->finished())) Replay();
    engine_.runtime().Step();
  }
  std::uint64_t drawCalls() const { return drawCalls_; }
  double redrawn() const { return static_cast<double>(redrawn_); }
  void ResetDrawCalls() {
    drawCalls_ = 0;
    redrawn_ = 0;
  }

 private:
  // The script again from now, so the game keeps being played.
  void Replay() {
    engine::InputScript shifted = script_;
    for (auto& e : shifted.events) e.time += engine_.runtime().unscaledTime;
    player_.reset();
    player_ = std::make_unique<engine::InputScriptPlayer>(engine_.runtime(), std::move(shifted), nullptr);
  }

  bench::BenchEngine engine_;
  engine::DesktopHost host_;
  engine::InputScript script_;
  std::unique_ptr<engine::InputScriptPlayer> player_;
  std::uint64_t drawStart_ = 0;
  std::uint64_t drawCalls_ = 0;
  long lastDrawn_ = 0;
  long redrawn_ = 0;
};

void RunFrames(benchmark::State& state, bool play, bool drawn) {
  ShooterWorld world(play, drawn);
  HeapCounter::Reset();
  world.ResetDrawCalls();
  HeapCounter::Start();
  for (auto _ : state) world.Step();
  HeapCounter::Stop();
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs"] = static_cast<double>(HeapCounter::calls()) / frames;
  state.counters["bytes"] = static_cast<double>(HeapCounter::bytes()) / frames;
  state.counters["draw_allocs"] = static_cast<double>(world.drawCalls()) / frames;
  state.counters["redrawn"] = world.redrawn() / frames;
}

void BM_IdleFrame(benchmark::State& state) { RunFrames(state, false, false); }
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);
void BM_IdleFrameDrawn(benchmark::State& state) { RunFrames(state, false, true); }
BENCHMARK(BM_IdleFrameDrawn)->Unit(benchmark::kMicrosecond);
void BM_PlayFrame(benchmark::State& state) { RunFrames(state, true, false); }
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond);
void BM_PlayFrameDrawn(benchmark::State& state) { RunFrames(state, true, true); }
BENCHMARK(BM_PlayFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
