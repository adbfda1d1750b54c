// The keyboard-only board controller beside the scene's board, and the red envelope harness.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "classic/block_bg_item.h"
#include "classic/block_manager.h"
#include "classic/classic_test_env.h"
#include "classic/example.h"
#include "classic/tile_block_item.h"
#include "reward/red_envelope_manager.h"
#include "support/log_recorder.h"

namespace classic_test {
namespace {

// Adds up the numbers on the tiles, 0 for an empty list. The test takes it before and after a move
// to find what the move added.
int Sum(const std::vector<tileBlockItem*>& tiles) {
  return std::accumulate(tiles.begin(), tiles.end(), 0, [](int s, const tileBlockItem* t) { return s + t->Number(); });
}

// A BlockManager whose cells stand where the scene board's cells do.
BlockManager* MakeBlockManager() {
  // The scene's own board has to be running already, because its cells, tile item and parent
  // objects are read through the instance.
  OldGameManager* gm = OldGameManager::Instance();
  engine::GameObject* field = gm->tileBgFather->parent();
  engine::GameObject* root = engine::CreateObject("BlockManager", field);
  for (blockBgItem* cell : gm->allTileBgList) {
    engine::GameObject* copy = engine::CreateObject("Cell", root);
    // The local position is copied, not the world position, since the copy hangs under a parent of
    // its own. The test later compares world positions to show that the two boards line up.
    copy->transform.localPosition = cell->transform().localPosition;
    copy->AddComponent<blockBgItem>();
  }
  auto* blocks = root->AddComponent<BlockManager>();
  // The item and the parent for the tiles are set before the caller plays a frame; the test runs
  // two frames before it relies on the board.
  blocks->item = gm->item;
  blocks->BlocksFather = engine::CreateObject("Blocks", field);
  return blocks;
}

TEST(BlockManagerTest, ArrowKeysMoveItsOwnBoardAndSpawnAfterTheMerges) {
  testing_support::LogRecorder logs;
  ClassicGame game;
  game.Start();
  BlockManager* blocks = MakeBlockManager();
  game.game().Frames(2);
  ASSERT_EQ(BlockManager::instance, blocks);
  // The rest of the test builds on a board that has started with two tiles.
  ASSERT_EQ(blocks->allTile.size(), 2u);
  const int before = Sum(blocks->allTile);

  game.game().Play("0 key right\n");
  game.game().Frames(2);
  // The keys start a move that is not finished at once. The sum and the cells are checked only
  // after the merge delay has passed and the state is back to Playing.
  EXPECT_EQ(blocks->State, BlockManager::GameState::WaitingForMoveToEnd);
  EXPECT_FALSE(logs.Starting("列为：").empty());
  EXPECT_FALSE(logs.Starting("列是").empty());
  game.game().Seconds(BlockManager::kMergeDelay + 0.3f);
  EXPECT_EQ(blocks->State, BlockManager::GameState::Playing);

  // Merges keep the sum; one new tile of 2 or 4 joined.
  const int added = Sum(blocks->allTile) - before;
  // Two 2s that merge into a 4 leave the sum alone, so the difference is the new tile: a sum of 4
  // becomes 6 or 8.
  EXPECT_TRUE(added == 2 || added == 4) << added;
  int occupied = 0;
  for (blockBgItem* cell : blocks->allTileBgList) {
    // A cell that is not empty adds 1. With at most one tile in a cell, the count equals the tile
    // list only if no tile was lost and no merged partner still holds a cell.
    occupied += !cell->isEmpty();
    EXPECT_LE(cell->currentTile.size(), 1u);
  }
  EXPECT_EQ(occupied, static_cast<int>(blocks->allTile.size()));
  // Its tiles stand on the scene board's cells of their index, in the rightmost column first.
  for (const tileBlockItem* tile : blocks->allTile) {
    // The tile's index picks the cell of the same place in the scene board's list, which ties the
    // order of both lists together.
    const engine::Vec3 cell = OldGameManager::Instance()->allTileBgList[static_cast<std::size_t>(tile->index)]->transform().position();
    EXPECT_NEAR((tile->transform().position() - cell).Length(), 0.0f, 0.01f) << tile->index;
  }
  // Vertical moves log rows.
  game.game().Play("0 key up\n");
  game.game().Frames(2);
  EXPECT_FALSE(logs.Starting("行数").empty());
  EXPECT_FALSE(logs.Starting("行是").empty());
}

TEST(ExampleHarness, KeysInitialiseCheckAndOpenTheEnvelope) {
  testing_support::LogRecorder logs;
  ClassicGame game;
  engine::GameObject* red = engine::CreateObject("RedCanvas");
  red->AddComponent<tovar::RedEnvelopeManager>();
  // Keeps the manager alive when a scene is loaded.
  engine::DontDestroyOnLoad(red);
  game.Start();
  engine::CreateObject("example")->AddComponent<example>();
  game.game().Frames(2);
  tovar::RedEnvelopeManager* envelopes = tovar::RedEnvelopeManager::Instance;
  EXPECT_TRUE(tovar::RedEnvelopeManager::isShow);
  EXPECT_FALSE(envelopes->isInit);

  game.game().Play("0 key s\n");
  game.game().Frames(2);
  // These two stop the test on failure, because the configuration is dereferenced right after
  // them.
  ASSERT_TRUE(envelopes->isInit);
  ASSERT_TRUE(envelopes->redPacketConfig);
  EXPECT_TRUE(envelopes->redPacketConfig->debugOn);
  EXPECT_TRUE(envelopes->redPacketConfig->isAbroad);
  EXPECT_TRUE(envelopes->redPacketConfig->showGetEffect);
  EXPECT_EQ(envelopes->redPacketConfig->getRedPacketWaitInterval, example::kTestInterval);
  EXPECT_EQ(envelopes->url, example::kTestServerUrl);

  game.game().Play("0 key c\n");
  game.game().Frames(2);
  EXPECT_TRUE(logs.Has("CheckRedEnvelope"));
  // The count starts at 2 so that the 0 below can only come from the o key.
  engine::PlayerPrefs::SetInt("RedPacketCloseCount", 2);
  game.game().Play("0 key o\n");
  game.game().Frames(2);
  EXPECT_EQ(envelopes->RedPacketCloseCount(), 0);
  tovar::RedEnvelopeManager::isShow = false;  // class-wide: not left to the next test
}

}  // namespace
}  // namespace classic_test
