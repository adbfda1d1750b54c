#include "classic/classic_board.h"


namespace {

constexpr int kDirections = 4;
using CellTable = std::array<std::array<std::int8_t, ClassicBoard::kCells>, kDirections>;

// Distance of each cell from the edge the tiles move towards: the sort key of a move.
constexpr CellTable MakeEdgeDistance() {
  CellTable table{};
  for (int i = 0; i < ClassicBoard::kCells; ++i) {
    const int row = ClassicBoard::RowOf(i);
    const int col = ClassicBoard::ColOf(i);
    table[static_cast<int>(MoveDirection::Left)][i] = static_cast<std::int8_t>(col);
    table[static_cast<int>(MoveDirection::Right)][i] = static_cast<std::int8_t>(ClassicBoard::kColumns - 1 - col);
    table[static_cast<int>(MoveDirection::Up)][i] = static_cast<std::int8_t>(row);
    table[static_cast<int>(MoveDirection::Down)][i] = static_cast<std::int8_t>(ClassicBoard::kRows - 1 - row);
  }
  return table;
}

// The next cell towards the edge, or -1 at the edge.
constexpr CellTable MakeNextCell() {
  CellTable table{};
  for (int i = 0; i < ClassicBoard::kCells; ++i) {
    const int row = ClassicBoard::RowOf(i);
    const int col = ClassicBoard::ColOf(i);
    table[static_cast<int>(MoveDirection::Left)][i] = static_cast<std::int8_t>(col > 0 ? i - 1 : -1);
    table[static_cast<int>(MoveDirection::Right)][i] =
        static_cast<std::int8_t>(col < ClassicBoard::kColumns - 1 ? i + 1 : -1);
    table[static_cast<int>(MoveDirection::Up)][i] =
        static_cast<std::int8_t>(row > 0 ? i - ClassicBoard::kColumns : -1);
    table[static_cast<int>(MoveDirection::Down)][i] =
        static_cast<std::int8_t>(row < ClassicBoard::kRows - 1 ? i + ClassicBoard::kColumns : -1);
  }
  return table;
}

constexpr CellTable kEdgeDistance = MakeEdgeDistance();
constexpr CellTable kNextCell = MakeNextCell();

}  // namespace

ClassicBoard ClassicBoard::FromCells(const std::array<int, kCells>& numbers) {
  ClassicBoard board;
  for (int i = 0; i < kCells; ++i)
    if (numbers[static_cast<std::size_t>(i)] != 0) board.Add({i, numbers[static_cast<std::size_t>(i)]});
  return board;
}

std::array<int, ClassicBoard::kCells> ClassicBoard::Cells() const {
  std::array<int, kCells> cells{};
  for (const BoardTile& t : list())
    if (t.index >= 0 && t.index < kCells) cells[static_cast<std::size_t>(t.index)] = t.number;
  return cells;
}

bool ClassicBoard::Add(BoardTile tile) {
  if (count >= kCells) return false;
  tiles[static_cast<std::size_t>(count++)] = tile;
  return true;
}

ClassicBoard::Plan ClassicBoard::PlanMove(MoveDirection md) const {
  Plan plan;
  plan.count = count;
  const auto& distance = kEdgeDistance[static_cast<std::size_t>(md)];
  const auto& next = kNextCell[static_cast<std::size_t>(md)];

  // Sort by distance from the edge: a counting sort over the four distances keeps list order
  // among equal keys (tiles of one key lie in different lines and never meet).
  std::array<int, kColumns + 1> start{};
  for (const BoardTile& t : list()) ++start[static_cast<std::size_t>(distance[static_cast<std::size_t>(t.index)] + 1)];
  for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
  for (int i = 0; i < count; ++i) {
    const BoardTile& t = tiles[static_cast<std::size_t>(i)];
    const int at = start[static_cast<std::size_t>(distance[static_cast<std::size_t>(t.index)])]++;
    plan.source[static_cast<std::size_t>(at)] = static_cast<std::int8_t>(i);
    plan.tiles[static_cast<std::size_t>(at)] = t;
  }

  // The number of a cell's tile. Tiles only travel towards the edge they were sorted by, so
  // the first tile assigned to a cell in this move is also the first tile of the list with
  // that cell's index, and it keeps its number until the merges.
  std::array<int, kCells> cellNumber{};
  for (int i = 0; i < count; ++i) {
    BoardTile& t = plan.tiles[static_cast<std::size_t>(i)];
    const int from = t.index;
    int target = from;
    for (int cell = next[static_cast<std::size_t>(from)]; cell >= 0; cell = next[static_cast<std::size_t>(cell)]) {
      const int assigned = plan.cellTiles[static_cast<std::size_t>(cell)];
      if (assigned != 0 && (assigned != 1 || cellNumber[static_cast<std::size_t>(cell)] != t.number)) break;
      target = cell;
    }
    auto& assigned = plan.cellTiles[static_cast<std::size_t>(target)];
    if (assigned == 0) cellNumber[static_cast<std::size_t>(target)] = t.number;
    ++assigned;
    t.index = target;
    plan.moveStep[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(
        distance[static_cast<std::size_t>(from)] - distance[static_cast<std::size_t>(target)]);
    const bool merge = assigned == 2;
    plan.merge[static_cast<std::size_t>(i)] = merge;
    if (merge) plan.score += t.number * 2;
    if (target != from) plan.moved = true;
  }
  return plan;
}

ClassicBoard ClassicBoard::Apply(const Plan& plan) const {
  // The first tile of a merged cell goes; the second survives, doubled, where it stands.
  std::array<int, kCells> firstAt;
  firstAt.fill(-1);
  std::array<bool, kCells> removed{};
  for (int i = 0; i < plan.count; ++i) {
    const int cell = plan.tiles[static_cast<std::size_t>(i)].index;
    const int first = firstAt[static_cast<std::size_t>(cell)];
    if (plan.merge[static_cast<std::size_t>(i)] && first >= 0) {
      removed[static_cast<std::size_t>(first)] = true;
    } else {
      firstAt[static_cast<std::size_t>(cell)] = i;
    }
  }
  ClassicBoard out;
  for (int i = 0; i < plan.count; ++i) {
    if (removed[static_cast<std::size_t>(i)]) continue;
    BoardTile t = plan.tiles[static_cast<std::size_t>(i)];
    if (plan.merge[static_cast<std::size_t>(i)]) t.number *= 2;
    out.tiles[static_cast<std::size_t>(out.count++)] = t;
  }
  return out;
}

ClassicBoard ClassicBoard::Moved(MoveDirection md, int* score) const {
  const Plan plan = PlanMove(md);
  if (score) *score = plan.score;
  return Apply(plan);
}

bool ClassicBoard::CanMove() const {
  const std::array<int, kCells> cells = Cells();
  for (int i = 0; i < kCells; ++i) {
    const int n = cells[static_cast<std::size_t>(i)];
    if (n == 0) return true;
    if (ColOf(i) + 1 < kColumns && cells[static_cast<std::size_t>(i + 1)] == n) return true;
    if (RowOf(i) + 1 < kRows && cells[static_cast<std::size_t>(i + kColumns)] == n) return true;
  }
  return false;
}

int ClassicBoard::StyleIndex(int number) {
  if (number < 2) return -1;
  int halvings = 0;
  while (number > 1) {
    number /= 2;
    ++halvings;
  }
  return halvings - 1;
}

bool ClassicBoard::IsTileNumber(int number) {
  return number >= 2 && number <= kMaxTileNumber && (number & (number - 1)) == 0;
}
