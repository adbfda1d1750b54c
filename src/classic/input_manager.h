// InputManager: keys on the classic board. Every frame while the board is Playing the first
// direction found in the order right, left, up, down makes a move: the arrow keys, and beside
// them WASD and the vim keys (l, h, k, j). Escape closes the settings panel when it is open and
// otherwise leaves the game (the home button).
#pragma once

#include "engine/core/object.h"

class OldGameManager;

class InputManager : public engine::Behaviour<InputManager> {
 public:
  engine::Ref<OldGameManager> gm;

  void Start() override;
  void Update() override;
};
