// The classic board as a value: the move (order of tiles, target search, one merge per tile),
// the end test, the style index and the save text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classic/board_save_text.h"
#include "classic/classic_board.h"
#include "classic/classic_test_env.h"

namespace classic_test {
namespace {

using MD = MoveDirection;

// One row of the table. Cells left out of an initialiser are zero, so a case that gives four
// numbers fills the top row and leaves the other three empty.
struct MoveCase {
  const char* name;
  Cells before;
  MD direction;
  Cells after;
  int score;
};

// Rows read left to right, top to bottom; zeros are empty cells.
const MoveCase kMoves[] = {
    {"three equal left", {2, 2, 2, 0}, MD::Left, {4, 2, 0, 0}, 4},
    {"new tile does not merge again", {2, 2, 4, 0}, MD::Left, {4, 4, 0, 0}, 4},
    {"full line right", {4, 4, 4, 4}, MD::Right, {0, 0, 8, 8}, 16},
    {"full line left", {2, 2, 2, 2}, MD::Left, {4, 4, 0, 0}, 8},
    {"across the gap", {2, 0, 0, 2}, MD::Left, {4, 0, 0, 0}, 4},
    {"chain 4 2 2", {4, 2, 2, 0}, MD::Left, {4, 4, 0, 0}, 4},
    {"chain 8 8 16", {8, 8, 16, 0}, MD::Left, {16, 16, 0, 0}, 16},
    {"two pairs right", {2, 2, 4, 4}, MD::Right, {0, 0, 4, 8}, 12},
    {"different numbers slide", {0, 2, 0, 4}, MD::Left, {2, 4, 0, 0}, 0},
    {"nothing moves", {2, 4, 8, 16}, MD::Left, {2, 4, 8, 16}, 0},
    {"column up",
     {2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0},
     MD::Up,
     {4, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0},
     4},
    {"column down",
     {0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0},
     MD::Down,
     {0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0},
     4},
    {"column chain down",
     {0, 0, 0, 8, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 8},
     MD::Down,
     {0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 8, 0, 0, 0, 8},
     8},
    {"whole board left",
     {2, 2, 4, 8, 0, 4, 4, 4, 16, 0, 0, 16, 2, 4, 2, 4},
     MD::Left,
     {4, 4, 8, 0, 8, 4, 0, 0, 32, 0, 0, 0, 2, 4, 2, 4},
     4 + 8 + 32},
    {"whole board up",
     {2, 2, 4, 8, 2, 4, 4, 8, 4, 0, 4, 16, 4, 4, 2, 16},
     MD::Up,
     {4, 2, 8, 16, 8, 8, 4, 32, 0, 0, 2, 0, 0, 0, 0, 0},
     4 + 8 + 8 + 8 + 16 + 32},
    {"whole board right",
     {2, 2, 4, 8, 2, 4, 4, 8, 4, 0, 4, 16, 4, 4, 2, 16},
     MD::Right,
     {0, 4, 4, 8, 0, 2, 8, 8, 0, 0, 8, 16, 0, 8, 2, 16},
     4 + 8 + 8 + 8},
    {"whole board down",
     {2, 2, 4, 8, 2, 4, 4, 8, 4, 0, 4, 16, 4, 4, 2, 16},
     MD::Down,
     {0, 0, 0, 0, 0, 0, 4, 0, 4, 2, 8, 16, 8, 8, 2, 32},
     4 + 8 + 8 + 8 + 16 + 32},
};

// In the case "chain 4 2 2" the two 2s become a 4 that stops beside the first 4. The result is 4 4
// and not 8, and the score is 4, the number of the one tile that was made.
TEST(ClassicBoardMove, TableOfMovesKeepsOrderAndMergesEachTileOnce) {
  for (const MoveCase& c : kMoves) {
    // Starts at a value no move can give, so the cases with a score of 0 also prove that the score
    // is written when nothing merges.
    int score = -1;
    const ClassicBoard after = ClassicBoard::FromCells(c.before).Moved(c.direction, &score);
    EXPECT_EQ(after.Cells(), c.after) << c.name << ": " << Describe(after.Cells());
    EXPECT_EQ(score, c.score) << c.name;
  }
}

TEST(ClassicBoardMove, RowsAndColumnsBehaveAlikeInAllFourDirections) {
  // A line 2 2 2 _ read towards the edge gives 4 2 _ _ whichever way it lies.
  struct Line {
    // The edge the tiles move to decides the order of the cells below.
    MD direction;
    std::array<int, 4> cells;  // from the edge the tiles move to
  };
  // Left and Right use the top row; Up and Down use the second column, whose cells lie four apart:
  // 1, 5, 9, 13.
  const Line lines[] = {{MD::Left, {0, 1, 2, 3}}, {MD::Right, {3, 2, 1, 0}}, {MD::Up, {1, 5, 9, 13}},
                        {MD::Down, {13, 9, 5, 1}}};
  for (const Line& line : lines) {
    Cells before{};
    // Fills the three cells nearest the edge. For Right these are 3, 2 and 1, and the move has to
    // leave a 4 in cell 3 and a 2 in cell 2.
    for (int k = 0; k < 3; ++k) before[static_cast<std::size_t>(line.cells[static_cast<std::size_t>(k)])] = 2;
    const Cells after = ClassicBoard::FromCells(before).Moved(line.direction).Cells();
    Cells expected{};
    expected[static_cast<std::size_t>(line.cells[0])] = 4;
    expected[static_cast<std::size_t>(line.cells[1])] = 2;
    EXPECT_EQ(after, expected) << static_cast<int>(line.direction) << ": " << Describe(after);
  }
}

TEST(ClassicBoardMove, PlanSortsTowardsTheEdgeAndRecordsStepsAndMerges) {
  // List order: the 2 in cell 3, then the 2 in cell 0, then the 8 in cell 5.
  ClassicBoard board;
  // The tiles are added out of board order on purpose: the plan refers to them by their place in
  // this list, and the test has to tell list order from sorted order.
  board.Add({3, 2});
  board.Add({0, 2});
  board.Add({5, 8});
  const ClassicBoard::Plan plan = board.PlanMove(MD::Left);
  // The entries read below exist only if all three tiles are in the plan.
  ASSERT_EQ(plan.count, 3);
  // Column 0 first (cell 0), then column 1 (cell 5), then column 3 (cell 3).
  EXPECT_EQ((std::vector<int>{plan.source[0], plan.source[1], plan.source[2]}), (std::vector<int>{1, 2, 0}));
  // Entry 2 is the tile from cell 3. The plan gives it the target cell 0 but still the number 2;
  // the merge is only a flag here, and Apply does the doubling.
  EXPECT_EQ(plan.tiles[2], (BoardTile{0, 2}));
  EXPECT_EQ(plan.moveStep[2], 3);
  EXPECT_TRUE(plan.merge[2]);
  EXPECT_FALSE(plan.merge[0]);
  EXPECT_EQ(plan.tiles[1], (BoardTile{4, 8}));
  // The 8 slides from cell 5 to cell 4, one step, where the 2 above took three.
  EXPECT_EQ(plan.moveStep[1], 1);
  EXPECT_TRUE(plan.moved);
  // The merged tile stays where the sort put it; its partner leaves the list.
  const ClassicBoard after = board.Apply(plan);
  // Three tiles with one merge leave two. The list now follows the plan's order, so the 8 comes
  // before the new 4 although its cell is the higher one.
  ASSERT_EQ(after.count, 2);
  EXPECT_EQ(after.tiles[0], (BoardTile{4, 8}));
  EXPECT_EQ(after.tiles[1], (BoardTile{0, 4}));
}

TEST(ClassicBoardMove, AMoveThatChangesNothingIsNotAMove) {
  // The top row holds 2 4 and the second row an 8 under the 2. All of them already stand against
  // the left and the upper edge, and no neighbours are equal, so only Right finds something to
  // move.
  const ClassicBoard board = ClassicBoard::FromCells({2, 4, 0, 0, 8, 0, 0, 0});
  EXPECT_FALSE(board.PlanMove(MD::Left).moved);
  EXPECT_FALSE(board.PlanMove(MD::Up).moved);
  EXPECT_TRUE(board.PlanMove(MD::Right).moved);
}

TEST(ClassicBoardEnd, FullBoardEndsOnlyWithoutEqualNeighbours) {
  // A chessboard of 2s and 4s: full, and no tile has an equal one beside, above or below it.
  const Cells stuck{2, 4, 2, 4, 4, 2, 4, 2, 2, 4, 2, 4, 4, 2, 4, 2};
  EXPECT_FALSE(ClassicBoard::FromCells(stuck).CanMove());
  Cells pairAcross = stuck;
  pairAcross[15] = 4;  // 4 4 in the bottom row
  EXPECT_TRUE(ClassicBoard::FromCells(pairAcross).CanMove());
  Cells pairDown = stuck;
  pairDown[12] = 2;  // 2 above 2 in the left column
  EXPECT_TRUE(ClassicBoard::FromCells(pairDown).CanMove());
  Cells gap = stuck;
  // Emptying one cell creates no equal pair, so here the free cell alone makes a move possible.
  gap[7] = 0;
  EXPECT_TRUE(ClassicBoard::FromCells(gap).CanMove());
}

TEST(ClassicBoardStyle, StyleIndexAndTileNumbers) {
  // The index is the power of two less one: 2048 is 2^11 and gives 10. A number between two powers
  // takes the lower one, so 6 gives 1 like 4, and anything below 2 gives -1.
  const std::pair<int, int> indexes[] = {{2, 0}, {4, 1}, {8, 2}, {2048, 10}, {4096, 11}, {131072, 16},
                                         {1, -1}, {0, -1}, {-4, -1}, {6, 1}};
  for (const auto& [number, index] : indexes) EXPECT_EQ(ClassicBoard::StyleIndex(number), index) << number;
  for (int number : {2, 4, 1024, 131072}) EXPECT_TRUE(ClassicBoard::IsTileNumber(number)) << number;
  // This test is stricter than the style index: 6 has an index but is no tile number, and 262144
  // is a power of two but lies above 131072, the largest number accepted here.
  for (int number : {0, 1, 3, 6, -2, 262144, 1 << 30}) EXPECT_FALSE(ClassicBoard::IsTileNumber(number)) << number;
}

TEST(BoardSaveTextTest, WritesTilesInListOrder) {
  ClassicBoard board;
  board.Add({0, 2});
  board.Add({5, 4});
  EXPECT_EQ(BoardSaveText::Write(board.list()), "0,2|5,4");
  // An empty board is written as empty text, which the reader takes back as no pairs and nothing
  // skipped.
  EXPECT_EQ(BoardSaveText::Write(ClassicBoard{}.list()), "");
}

TEST(BoardSaveTextTest, ReadsThePairsAndSkipsEveryOtherPart) {
  struct Case {
    const char* text;
    std::vector<std::pair<int, int>> pairs;
    // Counts whole parts between the bars, not characters.
    int skipped;
  };
  // A part is either read completely or skipped completely: "1,2,3" does not yield 1,2. Spaces and
  // a plus sign spoil a part as well. A lone bar separates two empty parts and counts 2, while
  // empty text counts 0.
  const Case cases[] = {
      {"0,2|5,4", {{0, 2}, {5, 4}}, 0},
      {"", {}, 0},
      {"0,2|5,", {{0, 2}}, 1},
      {"0,2|5", {{0, 2}}, 1},
      {"x,2|3,y|1,2", {{1, 2}}, 2},
      {"1,2,3|4,4", {{4, 4}}, 1},
      {" 1,2|2, 4|3,+8", {}, 3},
      {"|", {}, 2},
      {"20,2|-1,4|3,6", {{20, 2}, {-1, 4}, {3, 6}}, 0},  // numbers, judged by the restorer
      {"1,99999999999", {}, 1},                           // beyond an int
  };
  for (const Case& c : cases) {
    const BoardSaveText::Parts parts = BoardSaveText::Read(c.text);
    EXPECT_EQ(parts.pairs, c.pairs) << c.text;
    EXPECT_EQ(parts.skipped, c.skipped) << c.text;
    EXPECT_FALSE(parts.cut);
  }
}

TEST(BoardSaveTextTest, ReadsOnlyTheFirstKilobyteOfAnOverlongText) {
  // Each part with its bar is 10 characters long, which is where the division by 10 below comes
  // from.
  std::string text;
  while (text.size() < 3 * BoardSaveText::kMaxLength) text += "15,131072|";
  const BoardSaveText::Parts parts = BoardSaveText::Read(text);
  EXPECT_TRUE(parts.cut);
  // Whole parts only: the one the limit cuts in two is dropped.
  EXPECT_EQ(parts.pairs.size(), BoardSaveText::kMaxLength / 10);
  // The piece left at the limit may look like a pair, such as "15,1" cut from "15,131072".
  // Checking the last pair shows that no such piece was taken as a tile.
  EXPECT_EQ(parts.pairs.back(), (std::pair<int, int>{15, 131072}));
  // The part lost to the limit is reported by cut alone and is not counted as skipped.
  EXPECT_EQ(parts.skipped, 0);
}

}  // namespace
}  // namespace classic_test
