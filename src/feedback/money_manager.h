// MoneyManager: the state of the coin marker on the shooter board; nothing is drawn.
//
//   Show(array, index)        stores column and row, m_State = true (a coin is on the board)
//   MoveTarget(array, index)  stores column and row, m_Tween = true (asked to move)
//   ShowTweener()             the coin was collected: m_State = false
//   Hide()                    the coin is removed: m_State = false
//   Array(), Index(), State(), Tween()
#pragma once

#include "core/mono_singleton.h"
#include "engine/core/object.h"

class MoneyManager : public Toolkit::MonoSingleton<MoneyManager> {
 public:
  float m_Time = 1.0f;                      // scene value; not used
  engine::GameObject* m_Money = nullptr;    // the marker's object (scene); not moved
  int m_Array = 0;                          // column of the coin
  int m_Index = 0;                          // row: the column's length when placed
  bool m_State = false;                     // a coin is on the board
  bool m_Tween = false;                     // the coin has been asked to move

  int Array() const { return m_Array; }
  int Index() const { return m_Index; }
  bool State() const { return m_State; }
  bool Tween() const { return m_Tween; }

  void Show(int array, int index);
  void MoveTarget(int array, int index);
  void ShowTweener();
  void Hide();

 protected:
  void OnAwake() override { m_State = false; }
};
