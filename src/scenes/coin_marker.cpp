#include "scenes/coin_marker.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "feedback/money_manager.h"
#include "shooter/brick.h"
#include "shooter/game_play_manager.h"

namespace scenes {

void CoinMarker::LateUpdate() {
  if (!m_Coin) return;
  const MoneyManager* money = MoneyManager::Instance();
  const bool shown = money && money->m_State;
  if (m_Coin->activeSelf() != shown) m_Coin->SetActive(shown);
  if (!shown) return;
  // The coin waits in the first free slot of its column, where the next shot there lands.
  int row = money->m_Index;
  if (const GamePlayManager* board = GamePlayManager::Instance()) {
    auto it = board->BricksDic().find(money->m_Array);
    row = it == board->BricksDic().end() ? 0 : static_cast<int>(it->second.size());
  }
  m_Coin->transform.localPosition = Brick::SlotPosition(money->m_Array, row);
  phase_ += engine::Time::deltaTime();
  const float scale = 1.0f + 0.08f * std::sin(phase_ * 6.0f);
  m_Coin->transform.localScale = engine::Vec3::one() * scale;
}

}  // namespace scenes
