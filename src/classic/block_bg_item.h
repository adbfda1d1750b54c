// blockBgItem: one cell of the classic 2048 board (a child of tileBgFather).
//
//   index, col, row      the cell (set at start-up)
//   currentTile          tiles assigned to the cell in the current move: 0, 1, or 2 while a merge
//                        is pending; the first is the one already there
//   isEmpty()            no tile assigned
//   canMerge()           fewer than 2 tiles assigned
//   setTile(til)         til takes the cell's col, row and index and joins currentTile
//   Merge()              with 2 tiles a (first) and b: b's tweens stop, b doubles and restyles,
//                        b moves onto the cell over d = ChangeSpeed(b.moveStep) -
//                        mergeChangeSizeWaitDownTime growing to 1.2, then shrinks back to 1 over
//                        mergeChangeSizeDownTime (in-cubic) from max(d, wait) on; the score grows
//                        by b's number; a leaves allTile and its object goes after 0.25 x d;
//                        the cell keeps b. Fewer than 2 tiles: nothing
//   tile                 not used by the board
//   AssignMove(plan, tiles, cells, onAssign)   steps 1-4 of a move: every cell emptied, then each
//                        tile of the plan's sorted order set on its target cell with its moveStep
//                        and merge flag; onAssign(tile, oldIndex) after each; the tiles in sorted
//                        order (the new allTile)
//   BoardOf(tiles)       the tiles as a ClassicBoard value
//   CollectCells(parent) the blockBgItem of every child of parent, in child order, numbered:
//                        cell i gets index i, row i / 4 and column i % 4
#pragma once

#include <functional>
#include <vector>

#include "classic/classic_board.h"
#include "engine/core/object.h"

class tileBlockItem;

class blockBgItem : public engine::Behaviour<blockBgItem> {
 public:
  static constexpr float kMergeScale = 1.2f;         // size of a merged tile at the top of its pulse
  static constexpr float kDestroyDelayShare = 0.25f;  // of d: when the merged-away tile goes

  int index = 0;
  int col = 0;
  int row = 0;
  std::vector<tileBlockItem*> currentTile;
  tileBlockItem* tile = nullptr;

  bool isEmpty() const { return currentTile.empty(); }
  bool canMerge() const { return currentTile.size() < 2; }
  void setTile(tileBlockItem* til);
  void Merge();

  static std::vector<blockBgItem*> CollectCells(const engine::GameObject* parent);
  static std::vector<tileBlockItem*> AssignMove(const ClassicBoard::Plan& plan, const std::vector<tileBlockItem*>& tiles,
                                                const std::vector<blockBgItem*>& cells,
                                                const std::function<void(tileBlockItem*, int)>& onAssign = {});
  static ClassicBoard BoardOf(const std::vector<tileBlockItem*>& tiles);
};
