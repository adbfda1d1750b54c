/*
 * Keeps the coin marker's cell and two flags in plain fields; collecting and removing both clear
 * only m_State and leave the cell and m_Tween as they were.
 */
#include "feedback/money_manager.h"

void MoneyManager::Show(int array, int index) {
  m_Array = array;
  m_Index = index;
  m_State = true;
}

void MoneyManager::MoveTarget(int array, int index) {
  m_Array = array;
  m_Index = index;
  m_Tween = true;
}

void MoneyManager::ShowTweener() { m_State = false; }

void MoneyManager::Hide() { m_State = false; }
