/*
 * Lets one tween move many bricks. Start collects motions of equal length into a Group, and the
 * Clock passed to the tween steps the whole Group. The Clock shares ownership of the Group while
 * the Group keeps a plain pointer back to the tween; that pointer is nulled when the Clock dies,
 * which closes the Group to newcomers. NewGroup then recycles it for later motions.
 */
#include "shooter/brick_motions.h"

#include <utility>

#include "engine/core/guarded_call.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween.h"
#include "shooter/brick.h"

// Drives a group: start values at the first step, then each motion's value at every step, and
// at the end each brick's ending.
class BrickMotions::Clock {
 public:
  explicit Clock(std::shared_ptr<Group> group) : group_(std::move(group)) {}
  Clock(Clock&&) noexcept = default;
  Clock& operator=(Clock&&) noexcept = default;
  Clock(const Clock&) = delete;
  Clock& operator=(const Clock&) = delete;
  // The tween that holds this clock is gone: nothing may join its group any more.
  ~Clock() {
    // A moved-from clock has an empty group_, so destroying it does not cut the live clock off
    // from the group.
    if (group_) group_->clock = nullptr;
  }

  bool Alive() const { return true; }  // bound to the brick container

  void operator()(double at) {
    Group& group = *group_;
    if (!group.started) {
      group.started = true;
      for (Motion& motion : group.motions)
        if (Brick* brick = motion.brick.get()) {
          // Read here rather than in Start, so a brick shifted in between sets off from where it
          // now stands.
          motion.from = Value(*brick, motion.channel);
          motion.change = motion.to - motion.from;
        }
    }
    // A zero length jumps straight to the end instead of dividing by zero.
    const float t = group.seconds > 0.0f ? static_cast<float>(at / group.seconds) : 1.0f;
    const float eased = engine::EvaluateEase(engine::Ease::OutQuad, t);
    for (const Motion& motion : group.motions)
      if (Brick* brick = motion.brick.get()) Value(*brick, motion.channel) = motion.from + motion.change * eased;
    if (at + engine::detail::kTimeEpsilon < group.seconds) return;
    // Endings wait until every brick has its final value. If an ending calls Start, the set
    // started flag sends the new motion to another group, so this vector does not change while it
    // is walked.
    for (const Motion& motion : group.motions)
      if (Brick* brick = motion.brick.get()) engine::GuardedCall([&] { brick->EndMotion(motion.ending); });
  }

 private:
  static engine::Vec3& Value(Brick& brick, Channel channel) {
    return channel == Channel::LocalPosition ? brick.transform().localPosition : brick.transform().localScale;
  }

  std::shared_ptr<Group> group_;
};

void BrickMotions::Start(Brick& brick, Channel channel, engine::Vec3 to, float seconds, Ending ending,
                         engine::GameObject* clock) {
  engine::TweenManager* tweens = engine::TweenManager::Current();
  const bool inStep = tweens && tweens->stepping();
  const int frame = engine::Time::frameCount();
  Group* group = open_;
  // A killed clock (DOTween::KillAll, say) takes no more motions.
  if (!group || group->started || !group->clock || !group->clock->active() || group->seconds != seconds ||
      group->frame != frame || group->madeInStep != inStep) {
    std::shared_ptr<Group> made = NewGroup(seconds);
    made->frame = frame;
    made->madeInStep = inStep;
    // Cleared before the tween is made, so a failed Drive leaves no open group behind.
    open_ = nullptr;
    engine::Tween tween = engine::DOVirtual::Drive(clock, seconds, Clock(made));
    if (!tween) return;
    made->clock = tween.core();
    group = made.get();
    open_ = group;
  }
  group->motions.push_back({engine::Ref<Brick>(&brick), channel, {}, {}, to, ending});
}

std::shared_ptr<BrickMotions::Group> BrickMotions::NewGroup(float seconds) {
  std::shared_ptr<Group> group;
  // A use count of one means only groups_ still holds the group, so clearing it cannot disturb a
  // running clock.
  for (const std::shared_ptr<Group>& kept : groups_)
    if (kept.use_count() == 1) {
      group = kept;
      break;
    }
  if (!group) group = groups_.emplace_back(std::make_shared<Group>());
  group->motions.clear();
  group->seconds = seconds;
  group->started = false;
  return group;
}
