/*
 * Runs a classic board played with the arrow keys. Start numbers the cells and places two tiles.
 * Each key then plans a move, starts the slides and, after a delay, merges, finds the empty cells
 * and adds one tile. State shuts out further keys until that is done. The board keeps its own
 * allTile beside OldGameManager's, and merges have to update both.
 */
#include "classic/block_manager.h"

#include <algorithm>
#include <string>

#include "classic/block_bg_item.h"
#include "classic/old_game_manager.h"
#include "classic/tile_block_item.h"
#include "config/config_manager.h"
#include "config/game_config.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/tween/tween.h"

void BlockManager::Awake() { instance = this; }

void BlockManager::OnDestroy() {
  // Leaves the pointer alone if another board has replaced this one since.
  if (instance == this) instance = nullptr;
}

void BlockManager::Start() {
  if (!OldGameManager::Current())
    engine::Log::Error("BlockManager: no OldGameManager beside it; its tiles cannot move");
  allTileBgList = blockBgItem::CollectCells(gameObject());
  // Has to come before the first Spawn, which picks from this list; Spawn refreshes it for the
  // second.
  UpdateEmptyTile();
  Spawn();
  Spawn();
}

void BlockManager::Update() {
  // Keys pressed during a move are dropped, not queued.
  if (State != GameState::Playing) return;
  if (engine::Input::GetKeyDown(engine::Key::Right)) {
    Move(MoveDirection::Right);
  } else if (engine::Input::GetKeyDown(engine::Key::Left)) {
    Move(MoveDirection::Left);
  } else if (engine::Input::GetKeyDown(engine::Key::Up)) {
    Move(MoveDirection::Up);
  } else if (engine::Input::GetKeyDown(engine::Key::Down)) {
    Move(MoveDirection::Down);
  }
}

void BlockManager::Move(MoveDirection md) {
  const bool horizontal = md == MoveDirection::Left || md == MoveDirection::Right;
  // The plan and the assignment use the same allTile, since the plan refers to tiles by position.
  // The list is then replaced by the one in sorted order.
  allTile = blockBgItem::AssignMove(blockBgItem::BoardOf(allTile).PlanMove(md), allTile, allTileBgList,
                                    [horizontal](tileBlockItem* tile, int oldIndex) {
                                      if (horizontal) {
                                        engine::Log::Info("列为：" + std::to_string(ClassicBoard::ColOf(oldIndex)));
                                        engine::Log::Info("列是" + std::to_string(tile->col));
                                      } else {
                                        engine::Log::Info("行数" + std::to_string(ClassicBoard::RowOf(oldIndex)));
                                        engine::Log::Info("行是" + std::to_string(tile->row));
                                      }
                                    });
  // Starts only after the whole plan is assigned, so each tile's cell and moveStep are settled.
  for (tileBlockItem* tile : allTile) tile->MoveTo();
  State = GameState::WaitingForMoveToEnd;
  // The target is the object's own position, so nothing moves: the tween serves as a timer of
  // kMergeDelay.
  engine::DOMove(gameObject(), transform().position(), kMergeDelay).OnComplete([this] {
    // Merging comes before the recount, and the recount before Spawn, so the new tile gets a cell
    // that is empty after the move. Input opens last.
    MergeCells();
    UpdateEmptyTile();
    Spawn();
    State = GameState::Playing;
  });
}

void BlockManager::MergeCells() {
  for (blockBgItem* cell : allTileBgList) {
    if (cell->currentTile.size() != 2) continue;
    // Taken before Merge, which overwrites currentTile with the surviving tile.
    tileBlockItem* gone = cell->currentTile.front();
    cell->Merge();
    // Merge drops the partner from OldGameManager's list; this board keeps its own.
    if (cell->currentTile.size() == 1) std::erase(allTile, gone);
  }
}

void BlockManager::UpdateEmptyTile() {
  emptyTileBgList.clear();
  for (blockBgItem* cell : allTileBgList)
    if (cell->isEmpty()) emptyTileBgList.push_back(cell);
}

void BlockManager::Spawn() {
  if (emptyTileBgList.empty() || !item) return;
  // The upper bound has to be exclusive: with 5 empty cells the valid positions are 0 to 4. A full
  // board has already returned above.
  blockBgItem* cell =
      emptyTileBgList[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(emptyTileBgList.size())))];
  const float appear = TovarGames::Config::ConfigManager<NewLogic::Config::GameConfig>::Instance()->GetConfig()->itemAppearTime;
  if (tileBlockItem* tile =
          tileBlockItem::Create(*item, BlocksFather ? BlocksFather : gameObject(), cell, OldGameManager::NewTileNumber(), appear))
    allTile.push_back(tile);
  // Takes the new tile's cell into account, so that a following Spawn chooses from a current list.
  UpdateEmptyTile();
}
