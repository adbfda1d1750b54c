// BrickMotions: the bricks' slides, merge moves and merge pulses started in one frame, driven by
// one tween. A merge pass starts dozens of them at once, all of the same length; one clock
// drives them as their own tweens would (each from its value at the first step to its end with
// the default ease, ended in the order started), without a tween each.
//
//   Start(brick, channel, to, seconds, ending, clock)
//        brick's local position or scale goes to `to` in `seconds`, then brick.EndMotion(ending);
//        it joins the motions of the same length started earlier in this frame when those have
//        not begun to move (and were started in the same part of the frame: a motion started
//        inside the tween step begins at the next step, as a tween would), else starts a new
//        clock, a tween bound to `clock` (the brick container)
// A brick destroyed while it moves is left out, with no ending, as its tween would have died.
// DOTween::Kill on a brick does not reach its motion (the clock is the container's).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

class Brick;
namespace engine::detail {
class TweenCore;
}  // namespace engine::detail

class BrickMotions {
 public:
  enum class Channel { LocalPosition, LocalScale };
  enum class Ending { Slid, SlidAndLanded, Merged, Pulsed };

  BrickMotions() = default;
  // A copy (of a copied factory) starts with no motions of its own.
  BrickMotions(const BrickMotions&) {}
  BrickMotions& operator=(const BrickMotions&) { return *this; }

  void Start(Brick& brick, Channel channel, engine::Vec3 to, float seconds, Ending ending, engine::GameObject* clock);

 private:
  struct Motion {
    engine::Ref<Brick> brick;
    Channel channel = Channel::LocalPosition;
    engine::Vec3 from;
    engine::Vec3 change;
    engine::Vec3 to;
    Ending ending = Ending::Slid;
  };
  struct Group {
    std::vector<Motion> motions;
    float seconds = 0.0f;
    int frame = -1;
    bool madeInStep = false;
    bool started = false;
    const engine::detail::TweenCore* clock = nullptr;  // its tween while that exists
  };
  class Clock;

  std::shared_ptr<Group> NewGroup(float seconds);

  std::vector<std::shared_ptr<Group>> groups_;  // reused once no clock holds them
  Group* open_ = nullptr;                        // the group new motions may join
};
