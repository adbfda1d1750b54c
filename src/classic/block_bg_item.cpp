/*
 * Carries a planned move over to the scene's cells and tiles. CollectCells has to number the cells
 * first, because setTile copies those numbers into the tiles. AssignMove then fills currentTile,
 * and a later Merge reduces a cell holding two tiles to one. The order in currentTile matters: the
 * first tile is removed and the second survives.
 */
#include "classic/block_bg_item.h"

#include <algorithm>

#include "classic/classic_board.h"
#include "classic/old_game_manager.h"
#include "classic/score_tracker.h"
#include "classic/tile_block_item.h"
#include "config/config_manager.h"
#include "config/game_config.h"
#include "engine/tween/tween.h"

std::vector<blockBgItem*> blockBgItem::CollectCells(const engine::GameObject* parent) {
  std::vector<blockBgItem*> cells;
  if (!parent) return cells;
  // Children without the component are skipped and use up no number. The seventh cell gets index
  // 6, so row 1 and column 2.
  for (int i = 0; i < parent->childCount(); ++i)
    if (auto* cell = parent->GetChild(i)->GetComponent<blockBgItem>()) cells.push_back(cell);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    cells[i]->index = static_cast<int>(i);
    cells[i]->row = ClassicBoard::RowOf(cells[i]->index);
    cells[i]->col = ClassicBoard::ColOf(cells[i]->index);
  }
  return cells;
}

std::vector<tileBlockItem*> blockBgItem::AssignMove(const ClassicBoard::Plan& plan,
                                                    const std::vector<tileBlockItem*>& tiles,
                                                    const std::vector<blockBgItem*>& cells,
                                                    const std::function<void(tileBlockItem*, int)>& onAssign) {
  // All cells are emptied before the first assignment, since a tile may land on a cell that
  // another tile is leaving.
  for (blockBgItem* cell : cells) cell->currentTile.clear();
  std::vector<tileBlockItem*> sorted;
  sorted.reserve(static_cast<std::size_t>(plan.count));
  for (int i = 0; i < plan.count; ++i) {
    // source[i] is a position in tiles, so the plan must come from a board built from this same
    // list in this order.
    tileBlockItem* tile = tiles[static_cast<std::size_t>(plan.source[static_cast<std::size_t>(i)])];
    sorted.push_back(tile);
    const int target = plan.tiles[static_cast<std::size_t>(i)].index;
    // Such a tile stays in the returned list but joins no cell and keeps its old index, moveStep
    // and merge flag.
    if (target < 0 || target >= static_cast<int>(cells.size())) continue;
    const int oldIndex = tile->index;
    blockBgItem* cell = cells[static_cast<std::size_t>(target)];
    cell->setTile(tile);
    tile->moveStep = plan.moveStep[static_cast<std::size_t>(i)];
    // Checked after setTile, so only the second tile to reach a cell is flagged.
    tile->merge = cell->currentTile.size() == 2;
    if (onAssign) onAssign(tile, oldIndex);
  }
  return sorted;
}

ClassicBoard blockBgItem::BoardOf(const std::vector<tileBlockItem*>& tiles) {
  ClassicBoard board;
  for (const tileBlockItem* tile : tiles) board.Add({tile->index, tile->number});
  return board;
}

void blockBgItem::setTile(tileBlockItem* til) {
  if (!til) return;
  til->col = col;
  til->row = row;
  til->index = index;
  currentTile.push_back(til);
}

void blockBgItem::Merge() {
  if (currentTile.size() < 2) return;
  OldGameManager* gm = OldGameManager::Current();
  // Without a manager both tiles stay in the cell; BlockManager::MergeCells checks for this.
  if (!gm) return;
  tileBlockItem* a = currentTile[0];
  tileBlockItem* b = currentTile[1];
  engine::GameObject* bObj = b->gameObject();
  engine::DOTween::Kill(bObj);
  b->SetNumber(b->Number() * 2);

  const auto config = TovarGames::Config::ConfigManager<NewLogic::Config::GameConfig>::Instance()->GetConfig();
  const float wait = config->mergeChangeSizeWaitDownTime;
  // Negative when wait exceeds the travel time, hence the clamps. For ChangeSpeed 0.25 and wait
  // 0.2, d is 0.05: growing takes 0.05, the pause 0.15, and the other tile goes after 0.0125.
  const float d = gm->ChangeSpeed(b->moveStep) - wait;
  const float travel = std::max(0.0f, d);
  engine::DOMove(bObj, transform().position(), travel);
  engine::DOTween::Sequence()
      .SetTarget(bObj)
      .Append(engine::DOScale(bObj, kMergeScale, travel))
      .AppendInterval(std::max(0.0f, wait - travel))
      .Append(engine::DOScale(bObj, 1.0f, config->mergeChangeSizeDownTime).SetEase(engine::Ease::InCubic));

  // The number is already doubled, so merging two 8s adds 16.
  if (ScoreTracker* score = ScoreTracker::Instance) score->SetScore(score->Score() + b->Number());

  std::erase(gm->allTile, a);
  // The ObjectRef is checked again when the delay ends, as the object may have been destroyed by
  // then.
  engine::DOVirtual::DelayedCall(std::max(0.0f, kDestroyDelayShare * d), [obj = engine::ObjectRef(a->gameObject())] {
    if (engine::GameObject* gone = obj.get()) engine::Destroy(gone);
  }, false).SetTarget(a->gameObject());
  currentTile.assign(1, b);
}
