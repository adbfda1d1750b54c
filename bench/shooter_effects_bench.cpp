// One drawn frame of the shooter in play: a full board (5 columns x 7 bricks, the skin's
// pictures), merge bursts going off and floating scores rising, on a headless engine at the
// window's default size (450 x 800). Each frame is read back (a pixel), so it is drawn.
//
//   shooter_effects_bench
//   shooter_effects_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// Quiet:    the full board alone.
// Effects:  every 5th frame three merge bursts (28 particles each, 2 s of life) and three
//           floating scores start, so about 36 bursts and 36 scores are alive at a time.
// Counters: allocs and bytes per frame on the main thread; redrawn: screen pixels drawn per
// frame (450 x 800 = 360,000 whole).
#include <benchmark/benchmark.h>

#include "bench_engine.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/store/player_prefs.h"
#include "heap_counter.h"
#include "feedback/effect_manager.h"
#include "feedback/score_hit_manager.h"
#include "flow/game_manager.h"
#include "scenes/scene_registry.h"
#include "scenes/shooter_scene.h"
#include "shooter/game_play_manager.h"
#include "ui/game_ui_manager.h"

namespace {

constexpr int kRows = 7;
constexpr int kWidth = 450, kHeight = 800;

// A full board that settles: no two neighbours are equal.
void StoreFullBoard() {
  for (int column = 0; column < 5; ++column) {
    std::string text;
    for (int row = 0; row < kRows; ++row)
      text += (row ? ":" : "") + std::to_string(2 << ((column + 5 * row) % 12));
    engine::PlayerPrefs::SetString(std::to_string(column), text);
  }
  engine::PlayerPrefs::SetInt("BRICKCOUNT", 5 * kRows);
  engine::PlayerPrefs::SetInt("COURSE", 1);
}

// What the frames start: nothing (a still board), bursts, floating scores, or both.
enum Effects { kNone = 0, kBursts = 1, kScores = 2, kBoth = kBursts | kScores };

void ShooterFrame(benchmark::State& state, Effects effects) {
  bench::BenchEngine engine("shooter-effects", kWidth, kHeight, true);
  StoreFullBoard();
  scenes::RegisterAll();
  engine::SceneManager::LoadSceneNow(scenes::kShooterScene);
  engine.runtime().RunFrames(1);
  GameManager::Instance()->ChooseGame(1);
  engine.runtime().RunSeconds(1.0);
  GamePlayManager* board = GamePlayManager::Instance();
  // The board holds still: no descent, no end.
  board->ChangeState(GamePlayManager::GameState::Pause);
  EffectManager* bursts = EffectManager::Instance();
  ScoreHitManager* scores = ScoreHitManager::Instance();
  engine::Renderer* renderer = engine::Renderer::Current();
  int frame = 0;
  long redrawn = 0;
  bench::HeapCounter::Reset();
  bench::HeapCounter::Start();
  for (auto _ : state) {
    if (effects != kNone && frame % 5 == 0) {
      for (int i = 0; i < 3; ++i) {
        const engine::Vec3 at{GamePlayManager::SlotX((frame / 5 + i) % 5), GamePlayManager::SlotY((frame + i) % kRows), 0};
        if (effects & kBursts) bursts->PlayEffect(at, 2 << ((frame + i) % 12));
        if (effects & kScores) scores->ShowScore(16 << i, at);
      }
    }
    engine.runtime().Step();
    benchmark::DoNotOptimize(renderer->ReadPixel(kWidth / 2, kHeight / 2));
    redrawn += renderer->stats().pixelsRedrawn;
    ++frame;
  }
  bench::HeapCounter::Stop();
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs"] = static_cast<double>(bench::HeapCounter::calls()) / frames;
  state.counters["bytes"] = static_cast<double>(bench::HeapCounter::bytes()) / frames;
  state.counters["redrawn"] = static_cast<double>(redrawn) / frames;
  state.counters["bricks"] = 5 * kRows;
}

void BM_ShooterFrame_Quiet(benchmark::State& state) { ShooterFrame(state, kNone); }
void BM_ShooterFrame_Effects(benchmark::State& state) { ShooterFrame(state, kBoth); }
// The two halves of Effects apart: where its time goes.
void BM_ShooterFrame_BurstsOnly(benchmark::State& state) { ShooterFrame(state, kBursts); }
void BM_ShooterFrame_ScoresOnly(benchmark::State& state) { ShooterFrame(state, kScores); }

BENCHMARK(BM_ShooterFrame_Quiet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ShooterFrame_Effects)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ShooterFrame_BurstsOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ShooterFrame_ScoresOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
