/*
 * Turns finger movement into board moves, working only while the board is in its Playing state. A
 * touch's beginning records time and position and arms the board; later movement is measured from
 * there, and once it qualifies as a swipe the board gets one Move. The start data is shared by all
 * fingers, so the latest to touch down sets it.
 */
#include "classic/touch_input_manager.h"

#include <cmath>

#include "classic/old_game_manager.h"
#include "config/config_manager.h"
#include "config/game_config.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"

std::optional<MoveDirection> TouchInputManager::SwipeDirection(engine::Vec2 delta, float dt, float maxTime,
                                                               float minDist, float minSpeed) {
  const float dist = delta.Length();
  // Written as negations so that a NaN is rejected too. Limits are strict: a distance equal to
  // minDist is no swipe.
  if (!(dt < maxTime) || !(dist > minDist)) return std::nullopt;
  // Within one frame no time passes: the distance alone decides.
  if (dt > 0.0f && !(dist / dt > minSpeed)) return std::nullopt;
  // An exact diagonal counts as vertical: (30, 30) gives Up, (31, 30) gives Right.
  if (std::abs(delta.x) > std::abs(delta.y)) return delta.x > 0.0f ? MoveDirection::Right : MoveDirection::Left;
  return delta.y > 0.0f ? MoveDirection::Up : MoveDirection::Down;
}

void TouchInputManager::Start() {
  if (!gm) gm = engine::FindObjectOfType<OldGameManager>();
}

void TouchInputManager::Update() {
  OldGameManager* board = gm.get();
  if (!board || board->State != OldGameManager::GameState::Playing) return;
  const int count = engine::Input::touchCount();
  if (count == 0) return;
  const auto config = TovarGames::Config::ConfigManager<NewLogic::Config::GameConfig>::Instance()->GetConfig();
  for (int i = 0; i < count; ++i) {
    const engine::Touch touch = engine::Input::GetTouch(i);
    const float now = engine::Time::time();
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        isSwipe = true;
        fingerStartTime = now;
        fingerStartPos = touch.position;
        board->canContinueSwipe = true;
        break;
      case engine::TouchPhase::Moved: {
        // Move clears this flag and only a new touch sets it here, so a finger held down makes one
        // move at most.
        if (!board->canContinueSwipe) return;
        if (!isSwipe) break;
        const auto direction = SwipeDirection(touch.position - fingerStartPos, now - fingerStartTime, maxSwipeTime,
                                              config->minSwipeDist, config->minSwipSpeed);
        if (!direction) break;
        board->Move(*direction);
        fingerStartTime = now;
        fingerStartPos = touch.position;
        break;
      }
      case engine::TouchPhase::Canceled:
        isSwipe = false;
        break;
      default:
        break;
    }
  }
}
