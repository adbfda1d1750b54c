// The pure classic 2048 move (ClassicBoard::Moved: sort, target search, merges) on boards that
// stay busy: each iteration moves the board one way and, when it fills up, starts again from
// one of a few fixed boards. No objects, no animation.
//
//   classic_move_bench                                  all variants
//   classic_move_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// Cycle:     left, up, right, down in turn on a half-full board with merges in every line.
// FullBoard: a full board without merges (every tile walks and stops at once).
#include <benchmark/benchmark.h>

#include <array>

#include "classic/classic_board.h"

namespace {

constexpr std::array<MoveDirection, 4> kTurns{MoveDirection::Left, MoveDirection::Up, MoveDirection::Right,
                                              MoveDirection::Down};

const ClassicBoard kBusy = ClassicBoard::FromCells({2, 2, 4, 8, 0, 4, 4, 4, 16, 0, 0, 16, 2, 4, 2, 4});
const ClassicBoard kFull = ClassicBoard::FromCells({2, 4, 2, 4, 4, 2, 4, 2, 2, 4, 2, 4, 4, 2, 4, 2});

void Cycle(benchmark::State& state) {
  ClassicBoard board = kBusy;
  std::size_t turn = 0;
  int score = 0;
  for (auto _ : state) {
    int gained = 0;
    board = board.Moved(kTurns[turn], &gained);
    score += gained;
    turn = (turn + 1) % kTurns.size();
    // Merged-down boards are refilled so every move has work to do.
    if (board.count < 6) board = kBusy;
    benchmark::DoNotOptimize(board);
  }
  benchmark::DoNotOptimize(score);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Cycle);

void FullBoard(benchmark::State& state) {
  std::size_t turn = 0;
  for (auto _ : state) {
    ClassicBoard board = kFull.Moved(kTurns[turn]);
    turn = (turn + 1) % kTurns.size();
    benchmark::DoNotOptimize(board);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FullBoard);

}  // namespace

BENCHMARK_MAIN();
