// ClassicBoard: the 4 x 4 board of classic 2048 as a plain value, and the move on it.
//
// A board is its tile list in list order (the order OldGameManager keeps in allTile): each tile
// has a cell index (0..15; row index / 4 from the top, column index % 4 from the left) and a
// number. The move is a function of the board alone: no objects, no animation.
//
//   ClassicBoard::FromCells(numbers)  tiles of the non-zero cells, in index order (tests, tools)
//   board.Cells()                     number per cell, 0 for an empty cell
//   board.PlanMove(md)                the move as OldGameManager carries it out (below)
//   board.Apply(plan)                 the board after the move: survivors of a merge doubled,
//                                     their partners removed, in the sorted order of the plan
//   board.Moved(md, &score)           PlanMove + Apply; score gets the merged numbers' sum
//   board.CanMove()                   an empty cell, or two equal neighbours (the end test)
//   ClassicBoard::StyleIndex(n)       style entry of a number: log2(n) - 1 by halving; -1 below 2
//   ClassicBoard::IsTileNumber(n)     a power of two from 2 to kMaxTileNumber
//
// The move (PlanMove):
//   1. the tiles are sorted nearest to the target edge first (Left: column ascending, Right:
//      column descending, Up: row ascending, Down: row descending; equal keys keep list order);
//   2. each tile in that order walks from its cell towards the edge: a cell with no tile
//      assigned yet in this move, or one holding a single tile of the same number (its number
//      before this move's merges), becomes the candidate and the walk goes on; any other cell
//      stops it; the edge ends it. The tile is assigned to the last candidate (its own cell
//      when there was none): moveStep cells away, merge set when it is the cell's second tile.
// A tile formed by a merge never merges again in the same move: its cell holds two tiles.
#pragma once

#include <array>
#include <cstdint>
#include <span>

enum class MoveDirection : int { Left = 0, Right = 1, Up = 2, Down = 3 };

struct BoardTile {
  int index = 0;   // cell 0..15
  int number = 0;  // 2, 4, 8, ...
  bool operator==(const BoardTile&) const = default;
};

class ClassicBoard {
 public:
  static constexpr int kColumns = 4;  // maxCol
  static constexpr int kRows = 4;     // maxRow
  static constexpr int kCells = kColumns * kRows;
  // The largest number a 4 x 4 board can hold (2^17: every cell doubled up to it).
  static constexpr int kMaxTileNumber = 131072;

  // Entries from count on are unused (and left unset by PlanMove).
  struct Plan {
    int count = 0;
    std::array<std::int8_t, kCells> source;       // sorted position -> position in the board's list
    std::array<BoardTile, kCells> tiles;          // sorted tiles with their new cells, numbers unchanged
    std::array<std::int8_t, kCells> moveStep;     // cells travelled
    std::array<bool, kCells> merge;               // second tile entering its cell
    std::array<std::int8_t, kCells> cellTiles{};  // tiles assigned per cell: 0, 1 or 2
    bool moved = false;                           // a tile changed cell
    int score = 0;                                // sum of the doubled numbers
  };

  std::array<BoardTile, kCells> tiles{};
  int count = 0;

  static ClassicBoard FromCells(const std::array<int, kCells>& numbers);
  std::array<int, kCells> Cells() const;
  std::span<const BoardTile> list() const { return {tiles.data(), static_cast<std::size_t>(count)}; }
  // Appends a tile; false (nothing added) when the board already holds kCells tiles.
  bool Add(BoardTile tile);

  Plan PlanMove(MoveDirection md) const;
  ClassicBoard Apply(const Plan& plan) const;
  ClassicBoard Moved(MoveDirection md, int* score = nullptr) const;
  bool CanMove() const;

  static constexpr int RowOf(int index) { return index / kColumns; }
  static constexpr int ColOf(int index) { return index % kColumns; }
  static constexpr int IndexOf(int row, int col) { return col + row * kColumns; }
  static int StyleIndex(int number);
  static bool IsTileNumber(int number);
};
