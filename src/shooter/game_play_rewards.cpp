// In-play rewards: the coin on the board, milestone messages, the clearing after an overflow
// and the continue.
#include <algorithm>
#include <string>

#include "core/brick_numbers.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "feedback/money_manager.h"
#include "flow/game_manager.h"
#include "i18n/localization.h"
#include "player/game_data_manager.h"
#include "shooter/brick.h"
#include "shooter/game_play_manager.h"
#include "ui/game_panels.h"
#include "ui/game_ui_manager.h"

namespace {

// A coin goes only into a column of at most this many bricks.
constexpr int kCoinColumnLimit = 6;
// The continue keeps the rows above this one.
constexpr int kContinueKeptRows = 3;

}  // namespace

// A coin is offered once m_CombineTimes has reached m_GiveMoneyForCombineTimes, and not while
// money->m_State is set. RandomMoneyArray answers -1 when no column is short enough, and then
// nothing is shown.
void GamePlayManager::GiveMoney() {
  MoneyManager* money = MoneyManager::Instance();
  if (m_CombineTimes < m_GiveMoneyForCombineTimes || money->m_State) return;
  const int column = RandomMoneyArray();
  if (column < 0) return;
  money->Show(column, ColumnLength(column));
}

// Draws a column and draws again when it is too tall, so the columns with six bricks or fewer stay
// equally likely. The check before the loop is what guarantees that the loop ends.
int GamePlayManager::RandomMoneyArray() {
  // When every column is too tall, no draw can succeed.
  bool possible = false;
  for (int column = 0; column < kColumns; ++column) possible = possible || ColumnLength(column) <= kCoinColumnLimit;
  if (!possible) return -1;
  while (true) {
    const int column = engine::Random::Range(0, kColumns);
    if (ColumnLength(column) <= kCoinColumnLimit) return column;
  }
}

// m_isOpenAchieve records how far the messages have got (0, 1 or 2), and each branch raises it
// before the panel opens, so the same message does not come twice. Level mode shows none.
void GamePlayManager::openAchievement(int num) {
  GameDataManager* data = GameDataManager::Instance();
  if (data->GameMode() == GameDataManager::kLevelMode) return;
  const char* key = nullptr;
  if (num == kFirstBigNumber && data->m_isOpenAchieve == 0) {
    key = "SPEEDLEVELUP";
    data->m_isOpenAchieve = 1;
  } else if (num == kSecondBigNumber && data->m_isOpenAchieve < 2) {
    // The test accepts 0 as well as 1: a game that gets here without the first message goes
    // straight to 2, and the first message, which needs 0, is then passed over.
    key = "SPEEDLEVELUP2";
    data->m_isOpenAchieve = 2;
  } else if (num >= kLastBigNumber && data->m_isOpenAchieve == 0) {
    key = "SPEEDLEVELUP3";
    data->m_isOpenAchieve = 2;
  } else {
    return;
  }
  GameUIManager* ui = GameUIManager::Instance();
  const std::string text = Localization::Instance()->GetLable(key);
  if (ui->m_Achievement) ui->m_Achievement->SetText(text);
  // The callback passed to the panel is empty, so it does not lift this pause.
  ChangeState(GameState::Pause);
  ui->OpenAchievementPanel([] {}, 0.0f);
}

// Runs in timed steps: the content root slides back to zero in 0.2 s, the positive bricks fall,
// Repack closes the gaps, and 0.2 s later the Tween state takes over. Without a content root a
// plain wait keeps the same timing.
void GamePlayManager::ToBouns() {
  ChangeState(GameState::Pause);
  m_DownValue = 0.0f;
  m_Press = false;
  auto fall = [this] {
    // Positive bricks fall out, top rows first; the -1 bricks stay.
    float duration = 0.5f;
    for (auto& [column, bricks] : m_BricksDic) {
      // Walking from the highest row down means an erase shifts only rows already visited, so row
      // is still the brick's original row when the delay is worked out.
      for (int row = static_cast<int>(bricks.size()) - 1; row >= 0; --row) {
        Brick* brick = bricks[static_cast<std::size_t>(row)];
        if (brick->m_Number <= 0) continue;
        const float delay = 0.1f * static_cast<float>(row);
        // The longest fall sets the duration: a brick in row 4 starts after 0.4 s, which gives 0.9
        // s.
        duration = std::max(duration, 0.5f + delay);
        brick->MoveToDeep(delay);
        bricks.erase(bricks.begin() + row);
      }
    }
    // This tween serves as the timer for the falls; repacking earlier would move the remaining
    // bricks while others are still dropping.
    engine::DOLocalMoveX(gameObject(), 0.0f, duration).SetId(kBoardTimer).OnComplete([this] {
      Repack();
      Wait(0.2f, [this] { ChangeState(GameState::Tween); });
    });
  };
  if (m_Scene.m_ContentRoot) {
    engine::DOLocalMove(m_Scene.m_ContentRoot, engine::Vec3::zero(), 0.2f).OnComplete(fall);
  } else {
    Wait(0.2f, fall);
  }
}

// Gives each remaining brick the row that matches its place in the column, since erasing leaves
// the old rows stale: bricks from rows 1 and 4 become rows 0 and 1. The number is passed back
// unchanged.
void GamePlayManager::Repack() {
  for (auto& [column, bricks] : m_BricksDic) {
    for (std::size_t row = 0; row < bricks.size(); ++row) {
      Brick* brick = bricks[row];
      brick->Init(column, static_cast<int>(row), brick->m_Number, m_MaxValue);
      brick->MoveTarget(false);
    }
  }
}

// Uses up one continue, then trims the columns after 0.2 s. The Tween state is entered only after
// the content root is back at zero, or after the same 0.5 s without one.
void GamePlayManager::ContinueGame() {
  m_ContinueGame -= 1;
  if (GameManager* flow = GameManager::Instance(); flow && flow->ContinueCountText)
    flow->ContinueCountText->SetText(std::to_string(m_ContinueGame - 1));
  m_DownValue = 0.0f;
  m_Press = false;
  Wait(0.2f, [this] {
    // Every brick below row 2 falls out at once.
    for (auto& [column, bricks] : m_BricksDic) {
      // A column of five loses rows 4 and 3, and one of three or fewer loses nothing. Only the end
      // of a column is cut, so the kept bricks hold their rows and no Repack is needed.
      for (int row = static_cast<int>(bricks.size()) - 1; row >= kContinueKeptRows; --row) {
        bricks[static_cast<std::size_t>(row)]->MoveToDeep(0.0f);
        bricks.erase(bricks.begin() + row);
      }
    }
    auto rise = [this] { ChangeState(GameState::Tween); };
    if (m_Scene.m_ContentRoot) {
      engine::DOLocalMove(m_Scene.m_ContentRoot, engine::Vec3::zero(), 0.5f).OnComplete(rise);
    } else {
      Wait(0.5f, rise);
    }
  });
}
