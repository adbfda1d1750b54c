// BoardState: what the player data and the level missions read from the running board, and
// the one board operation the player data calls. The board controller (GamePlayManager)
// derives from it next to its component base; the readers find it in the loaded scenes.
//
//   BoardState::kColumns            number of columns of the board (0..4)
//   BoardState::Find()              the board component of the loaded scenes, or nullptr
//   ColumnNumbers()                 column (0..4) -> m_Number of its bricks, top row first;
//                                   only the columns the board's column map holds
//   NumberTally()                   per-number tally for 2 ... 8192 (BrickNumDic)
//   CurrentDownValue()              the board's current descent (DownValue)
//   CollectedMoney(), SetCollectedMoney(n)   coins collected on the board in this game (GetMoney)
//   SetLevelUpContent(Leapfrogto)   prepares the speed-up notice (hard mode sped up)
//
// GameOverMoneyAnim: the panel manager's coin flight (GameUIManager), found the same way.
//   GameOverMoneyAnim::Find(), ShowGameOverMoneyAnim(isDouble, num)
#pragma once

#include <map>
#include <vector>

#include "engine/core/object.h"

class BoardState {
 public:
  static constexpr int kColumns = 5;  // columns 0 .. 4

  virtual ~BoardState() = default;

  virtual std::map<int, std::vector<int>> ColumnNumbers() const = 0;  // held columns only
  virtual std::map<int, int> NumberTally() const = 0;                 // number -> count
  virtual float CurrentDownValue() const = 0;                         // descent of the board
  virtual int CollectedMoney() const = 0;                             // coins of this game
  virtual void SetCollectedMoney(int value) = 0;
  virtual void SetLevelUpContent(bool Leapfrogto) = 0;                // speed-up notice

  // The board component of the loaded scenes (inactive objects included), or nullptr.
  static BoardState* Find() { return engine::FindObjectOfType<BoardState>(true); }
};

class GameOverMoneyAnim {
 public:
  virtual ~GameOverMoneyAnim() = default;

  virtual void ShowGameOverMoneyAnim(bool isDouble, int num) = 0;  // coin flight after coins were added

  static GameOverMoneyAnim* Find() { return engine::FindObjectOfType<GameOverMoneyAnim>(true); }
};
