// Gamestar: the loader scene's start button. StartGame() loads the shooter scene, or the classic
// scene when the configuration's isReal2048 is set; it waits for the first configuration (the
// shooter's first game reads the configured values), so a press under the loading cover does
// nothing. Enter or Space presses it; Escape quits.
#pragma once

#include "engine/core/object.h"

namespace scenes {

class Gamestar : public engine::Behaviour<Gamestar> {
 public:
  bool StartGame();  // false when no configuration is there yet (nothing loads)
  void Update() override;

 private:
  bool started_ = false;  // a scene load was asked for
};

}  // namespace scenes
