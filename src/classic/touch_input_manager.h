// TouchInputManager: swipes on the classic board. Every frame while the board is Playing, for
// each touch in order:
//   began      isSwipe, the start time and position; the board's canContinueSwipe set
//   moved      canContinueSwipe clear: no more touches this frame. Otherwise a swipe (below) from
//              the start makes the move and restarts the measure there; the move clears
//              canContinueSwipe, so one touch makes at most one move
//   cancelled  isSwipe cleared
//
//   SwipeDirection(delta, dt, maxTime, minDist, minSpeed)   the move of a finger that travelled
//       delta screen pixels (y up) in dt seconds: none unless dt < maxTime, |delta| > minDist and
//       |delta| / dt > minSpeed; then the axis of the larger component (vertical when equal)
//   maxSwipeTime (1.5 s); minSwipeDist and minSwipSpeed come from the configuration
#pragma once

#include <optional>

#include "classic/classic_board.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class OldGameManager;

class TouchInputManager : public engine::Behaviour<TouchInputManager> {
 public:
  static constexpr float kMaxSwipeTime = 1.5f;

  float fingerStartTime = 0.0f;
  engine::Vec2 fingerStartPos;
  bool isSwipe = false;
  float maxSwipeTime = kMaxSwipeTime;
  engine::Ref<OldGameManager> gm;

  static std::optional<MoveDirection> SwipeDirection(engine::Vec2 delta, float dt, float maxTime, float minDist,
                                                     float minSpeed);

  void Start() override;
  void Update() override;
};
