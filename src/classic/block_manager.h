// BlockManager: a keyboard-only controller of the classic board model, beside OldGameManager
// (the scene's game uses OldGameManager; this one drives a board of its own).
//
//   BlockManager::instance      set at creation
//   Start()                     its own children are its cells (numbered as the board's); two
//                               tiles spawn at once
//   Update()                    while State is Playing (0): the arrow keys right, left, up, down
//                               move Right, Left, Up, Down
//   Move(md)                    the board's target search (logging each tile's column, "列为：" /
//                               "列是", or row, "行数" / "行是"), MoveTo for every tile, then after
//                               kMergeDelay the cells of two tiles merge, the empty list is
//                               rebuilt and one tile spawns at once; no end test, no save
// Quirk kept: its tiles' MoveTo and its cells' Merge read OldGameManager's cells and timings, so
// it runs only beside an OldGameManager whose cells stand where its own do.
#pragma once

#include <memory>
#include <vector>

#include "classic/classic_board.h"
#include "engine/core/object.h"

class blockBgItem;
class tileBlockItem;

class BlockManager : public engine::Behaviour<BlockManager> {
 public:
  enum class GameState : int { Playing = 0, WaitingForMoveToEnd = 1 };
  static constexpr float kMergeDelay = 0.35f;  // seconds between the slide and the merges

  static inline BlockManager* instance = nullptr;

  float speed = 0.3f;  // not used
  std::shared_ptr<engine::GameObject> item;
  int maxCol = ClassicBoard::kColumns;
  int maxRow = ClassicBoard::kRows;
  std::vector<blockBgItem*> allTileBgList;
  std::vector<blockBgItem*> emptyTileBgList;
  std::vector<tileBlockItem*> allTile;
  engine::GameObject* BlocksFather = nullptr;
  GameState State = GameState::Playing;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Move(MoveDirection md);

 private:
  void MergeCells();
  void UpdateEmptyTile();
  void Spawn();
};
