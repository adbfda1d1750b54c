// One merge resolution pass (GamePlayManager::Check) on a full board of 5 columns x 12 bricks,
// in the shooter scene on a headless engine.
//
//   merge_bench                                   all variants
//   merge_bench --benchmark_filter=Settled
//   merge_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true   medians
//
// Settled:  no equal neighbours: doublings applied, overflow scan, neighbour count, end test.
// Decide:   30 vertical pairs: every brick is decided, 30 centres pulse (effect, sound, chain
//           check) and 30 partners start their move.
// Apply:    the pass after Decide: 30 centres double (score, push-back, big-number check), 30
//           partners are removed and every column closes its gaps.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>

#include "bench_engine.h"
#include "engine/core/object.h"
#include "engine/store/player_prefs.h"
#include "engine/tween/tween.h"
#include "player/game_data_manager.h"
#include "scenes/scene_registry.h"
#include "scenes/shooter_scene.h"
#include "shooter/brick.h"
#include "shooter/bricks_factory_manager.h"
#include "shooter/game_play_manager.h"

namespace {

using State = GamePlayManager::GameState;

constexpr int kRows = 12;

enum class Pattern { Settled, Pairs };

// Number at (column, row). Settled: no two neighbours are equal. Pairs: rows 2k and 2k+1 of
// a column are equal, nothing else is.
int NumberAt(Pattern pattern, int column, int row) {
  const int exponent = pattern == Pattern::Settled ? 1 + (column + 5 * row) % 12 : 1 + (column + 5 * (row / 2)) % 12;
  return 1 << exponent;
}

class MergeWorld {
 public:
  explicit MergeWorld(Pattern pattern) : pattern_(pattern), engine_("merge", 90, 160, true) {
    engine::PlayerPrefs::SetInt("COURSE", 1);
    // Past the milestones, so no message pauses the board.
    engine::PlayerPrefs::SetInt("C_ISOPENACHIEVE", 2);
    scenes::RegisterAll();
    engine::SceneManager::LoadSceneNow(scenes::kShooterScene);
    engine_.runtime().Step();
    board_ = GamePlayManager::Instance();
    for (int c = 0; c < GamePlayManager::kColumns; ++c) {
      for (int r = 0; r < kRows; ++r) {
        Brick* brick = BricksFactoryManager::Instance()->CreateBrick(c, r, NumberAt(pattern_, c, r), board_->m_MaxValue);
        board_->m_BricksDic[c].push_back(brick);
      }
    }
    Reset();
  }

  GamePlayManager& board() { return *board_; }

  // The board as built: numbers, counts, flags, slots; no tweens, no effects; high enough
  // above the end line that the end test answers false. The last pass's animations run a frame
  // and then to their end, as they do in play between passes, so bursts and score texts go back
  // to their pools.
  void Reset() {
    // A frame first, as play has many between passes: the bursts and scores of the last pass
    // have started (their components' Start ran), so a pooled copy comes back as it does in play.
    board_->m_State = State::None;
    engine_.runtime().Step();
    engine::DOTween::KillAll(true);
    for (auto& [column, bricks] : board_->m_BricksDic) {
      for (std::size_t r = 0; r < bricks.size(); ++r) {
        Brick* brick = bricks[r];
        brick->Init(column, static_cast<int>(r), NumberAt(pattern_, column, static_cast<int>(r)), board_->m_MaxValue);
        brick->m_Count = 0;
        brick->m_Destory = false;
        brick->m_Tween = false;
        brick->transform().localPosition = Brick::SlotPosition(column, static_cast<int>(r));
        brick->transform().localScale = engine::Vec3::one();
      }
    }
    board_->m_Hit = false;
    board_->m_DownValue = 0.0f;
    board_->m_CombineTimes = 0;
    board_->m_Scene.m_ContentRoot->transform.localPosition = {0.0f, 600.0f, 0.0f};
    // A frame in state None carries out the destroys without running a pass.
    board_->m_State = State::None;
    engine_.runtime().Step();
    board_->m_Scene.m_ContentRoot->transform.localPosition = {0.0f, 600.0f, 0.0f};
    board_->m_State = State::Check;
  }

  // Marks what a Decide pass leaves behind: the lower brick of each pair moved into the upper.
  void PrepareApply() {
    for (auto& [column, bricks] : board_->m_BricksDic) {
      for (std::size_t r = 0; r < bricks.size(); ++r) {
        if (r % 2 == 0) bricks[r]->m_Count = 1;
        else bricks[r]->m_Destory = true;
      }
    }
  }

  // Apply removes half the bricks: put them back.
  void Refill() {
    BricksFactoryManager* factory = BricksFactoryManager::Instance();
    for (auto& [column, bricks] : board_->m_BricksDic) {
      while (static_cast<int>(bricks.size()) < kRows) {
        const int r = static_cast<int>(bricks.size());
        bricks.push_back(factory->CreateBrick(column, r, NumberAt(pattern_, column, r), board_->m_MaxValue));
      }
    }
  }

 private:
  Pattern pattern_;
  bench::BenchEngine engine_;
  GamePlayManager* board_ = nullptr;
};

void BM_SettledPass(benchmark::State& state) {
  MergeWorld world(Pattern::Settled);
  for (auto _ : state) {
    world.board().m_State = State::Check;
    world.board().Check();
    benchmark::DoNotOptimize(world.board().m_State);
  }
  if (world.board().State() != State::Handle) state.SkipWithError("the settled board did not settle");
}
BENCHMARK(BM_SettledPass)->Unit(benchmark::kMicrosecond);

// Times one Check() alone: the set-up between passes stays out of the figure, and so does the
// cost of pausing the benchmark's own timers.
double TimedPass(GamePlayManager& board) {
  const auto start = std::chrono::steady_clock::now();
  board.Check();
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(end - start).count();
}

void BM_DecidePass(benchmark::State& state) {
  MergeWorld world(Pattern::Pairs);
  for (auto _ : state) {
    state.SetIterationTime(TimedPass(world.board()));
    if (world.board().m_ChangeList.size() != 60) state.SkipWithError("expected 60 bricks with partners");
    world.Reset();
  }
}
BENCHMARK(BM_DecidePass)->Unit(benchmark::kMicrosecond)->Iterations(300)->UseManualTime();

void BM_ApplyPass(benchmark::State& state) {
  MergeWorld world(Pattern::Pairs);
  world.PrepareApply();
  for (auto _ : state) {
    state.SetIterationTime(TimedPass(world.board()));
    if (world.board().State() != State::Tween) state.SkipWithError("the apply pass did not start the slides");
    world.Refill();
    world.Reset();
    world.PrepareApply();
  }
}
BENCHMARK(BM_ApplyPass)->Unit(benchmark::kMicrosecond)->Iterations(300)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
