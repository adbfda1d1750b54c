// CoinMarker: shows the coin that MoneyManager holds on the shooter board. While a coin is on
// the board the marker sits in the first free slot of the coin's column (m_Array) in the brick
// container, so it sinks with the board, and pulses gently; otherwise it is hidden.
//
//   m_Coin     the marker's object (scene); placed below the brick container
#pragma once

#include "engine/core/object.h"

namespace scenes {

class CoinMarker : public engine::Behaviour<CoinMarker> {
 public:
  engine::GameObject* m_Coin = nullptr;

  void LateUpdate() override;

 private:
  float phase_ = 0.0f;  // seconds of the pulse
};

}  // namespace scenes
