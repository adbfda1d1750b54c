// BricksFactoryManager: makes the bricks of the board. Its object is the brick container,
// which moves with the board's descending root.
//
//   CreateBrick(array, index, value, maxvalue)   copy of GameManager's BrickTemplate under
//                                                the container at the launch point of array
//                                                (unit scale), Init'ed; nullptr (logged) when
//                                                there is no template or it has no Brick; its
//                                                slides, merge moves and pulses run on motions()
#pragma once

#include "core/mono_singleton.h"
#include "shooter/brick_motions.h"

class Brick;

class BricksFactoryManager : public Toolkit::MonoSingleton<BricksFactoryManager> {
 public:
  Brick* m_brick = nullptr;  // scene reference; no operation reads it

  Brick* CreateBrick(int array, int index, int value, int maxvalue);
  BrickMotions& motions() { return motions_; }  // the moves of its bricks, one clock per frame

 private:
  BrickMotions motions_;
};
