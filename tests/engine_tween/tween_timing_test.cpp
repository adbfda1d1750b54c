// The time model: frames, easing, delay, loops with carried-over time, time scale, start rules.
#include <gtest/gtest.h>

#include <vector>

#include "engine_tween/tween_world.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Vec3;
using tween_test::EventLog;
using tween_test::TweenWorld;

// Each list has five entries for a tween of four frames; the extra one checks that the value holds
// after the end.
struct FrameCase {
  Ease ease;
  std::vector<float> xs;  // x after each 0.25 s frame of a 1 s tween from 0 to 100
};

// OutQuad after one frame is 1 - 0.75^2 = 0.4375, hence 43.75, while InQuad is 0.25^2 = 0.0625,
// hence 6.25.
TEST(TweenTiming, PositionsAtFramesFollowTheEase) {
  const FrameCase cases[] = {
      {Ease::Linear, {25.0f, 50.0f, 75.0f, 100.0f, 100.0f}},
      {Ease::OutQuad, {43.75f, 75.0f, 93.75f, 100.0f, 100.0f}},
      {Ease::InQuad, {6.25f, 25.0f, 56.25f, 100.0f, 100.0f}},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(engine::EaseName(c.ease));
    TweenWorld world;
    engine::GameObject* obj = engine::CreateObject("mover");
    int completions = 0;
    engine::Tween t = engine::DOLocalMoveX(obj, 100.0f, 1.0f).SetEase(c.ease).OnComplete([&] { ++completions; });
    EXPECT_EQ(obj->transform.localPosition.x, 0.0f);  // nothing moves before the tween step
    for (std::size_t frame = 0; frame < c.xs.size(); ++frame) {
      world.Frames(1);
      EXPECT_NEAR(obj->transform.localPosition.x, c.xs[frame], 1e-3f) << "frame " << frame + 1;
      // Completion comes with the fourth frame, index 3, and must not be reported again in the
      // fifth.
      EXPECT_EQ(completions, frame >= 3 ? 1 : 0) << "frame " << frame + 1;
    }
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
  }
}

// No ease is set. Halfway through, OutQuad gives 0.75, so x is 75 of 100 and y 150 of 200; a
// linear default would give 50 and 100.
TEST(TweenTiming, DefaultEaseIsOutQuad) {
  TweenWorld world;
  engine::GameObject* obj = engine::CreateObject("mover");
  engine::DOLocalMove(obj, Vec3{100.0f, 200.0f, 0.0f}, 1.0f);
  world.Frames(2);
  EXPECT_NEAR(obj->transform.localPosition.x, 75.0f, 1e-3f);
  EXPECT_NEAR(obj->transform.localPosition.y, 150.0f, 1e-3f);
}

TEST(TweenTiming, DelayIsWaitedOutAndStartIsCapturedAfterIt) {
  TweenWorld world;
  engine::GameObject* obj = engine::CreateObject("mover");
  EventLog log;
  engine::DOLocalMoveX(obj, 100.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetDelay(0.5f)
      .OnStart(log.Add("start"))
      .OnComplete(log.Add("complete"));
  // Half of the delay has passed, so OnStart has not run yet.
  world.Frames(1);
  EXPECT_TRUE(log.events.empty());
  // Moved by someone else during the delay: the tween starts from here.
  obj->transform.localPosition.x = 40.0f;
  // The delay ends exactly on this frame with no time left over: the tween starts and captures 40,
  // but does not move yet.
  world.Frames(1);
  EXPECT_EQ(log.events, std::vector<std::string>{"start"});
  EXPECT_FLOAT_EQ(obj->transform.localPosition.x, 40.0f);
  // A quarter of the remaining distance: 40 + 0.25 * (100 - 40) = 55. Had the start been captured
  // at creation, this would be 25.
  world.Frames(1);
  EXPECT_FLOAT_EQ(obj->transform.localPosition.x, 55.0f);
  world.Frames(3);
  EXPECT_FLOAT_EQ(obj->transform.localPosition.x, 100.0f);
  EXPECT_EQ(log.events, (std::vector<std::string>{"start", "complete"}));
}

struct LoopCase {
  LoopType type;
  std::vector<float> xs;  // after each 0.3 s frame, two loops of a 1 s linear tween 0 -> 100
};

// The fourth frame reaches 1.2 s, 0.2 s into the second loop: Restart shows 20, Yoyo 100 - 20 = 80
// and Incremental 100 + 20 = 120. The seventh would reach 2.1 s and is held at the end of the
// second loop, which is 100, 0 or 200 depending on the type.
TEST(TweenTiming, LoopsCarryLeftOverTimeIntoTheNextLoop) {
  const LoopCase cases[] = {
      {LoopType::Restart, {30, 60, 90, 20, 50, 80, 100}},
      {LoopType::Yoyo, {30, 60, 90, 80, 50, 20, 0}},
      {LoopType::Incremental, {30, 60, 90, 120, 150, 180, 200}},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    TweenWorld world(0.3f);
    engine::GameObject* obj = engine::CreateObject("mover");
    int steps = 0;
    int completions = 0;
    engine::Tween t = engine::DOLocalMoveX(obj, 100.0f, 1.0f)
                          .SetEase(Ease::Linear)
                          .SetLoops(2, c.type)
                          .OnStepComplete([&] { ++steps; })
                          .OnComplete([&] { ++completions; });
    for (std::size_t frame = 0; frame < c.xs.size(); ++frame) {
      world.Frames(1);
      EXPECT_NEAR(obj->transform.localPosition.x, c.xs[frame], 1e-3f) << "frame " << frame + 1;
    }
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(t.CompletedLoops(), 2);
  }
}

// With -1 loops the tween never completes, and its total duration is reported as infinite.
TEST(TweenTiming, EndlessLoopsKeepGoing) {
  TweenWorld world;
  engine::GameObject* obj = engine::CreateObject("pulse");
  int steps = 0;
  engine::Tween t = engine::DOScale(obj, 2.0f, 0.5f)
                        .SetEase(Ease::Linear)
                        .SetLoops(-1, LoopType::Yoyo)
                        .OnStepComplete([&] { ++steps; });
  world.Frames(41);  // 10.25 s: 20 loops done, a quarter into the 21st (forwards)
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(steps, 20);
  // After an even number of Yoyo loops the scale is growing again, and 0.25 s of a 0.5 s loop puts
  // it halfway between 1 and 2.
  EXPECT_NEAR(obj->transform.localScale.x, 1.5f, 1e-3f);
  EXPECT_TRUE(std::isinf(t.Duration()));
}

// Scaled and unscaled tweens run side by side, first with game time stopped and then at double
// speed.
TEST(TweenTiming, UnscaledTweensRunUnderTimeScaleZero) {
  TweenWorld world;
  engine::GameObject* scaled = engine::CreateObject("scaled");
  engine::GameObject* unscaled = engine::CreateObject("unscaled");
  engine::Time::SetTimeScale(0.0f);
  engine::DOLocalMoveX(scaled, 100.0f, 1.0f).SetEase(Ease::Linear);
  int delayed = 0;
  engine::DOLocalMoveX(unscaled, 100.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
  engine::DOVirtual::DelayedCall(0.5f, [&] { ++delayed; });                 // unscaled by default
  // Adds 10 where the unscaled call adds 1, so the sum shows which of the two has fired.
  engine::DOVirtual::DelayedCall(0.5f, [&] { delayed += 10; }, false);      // scaled
  world.Frames(2);
  EXPECT_EQ(scaled->transform.localPosition.x, 0.0f);
  EXPECT_FLOAT_EQ(unscaled->transform.localPosition.x, 50.0f);
  EXPECT_EQ(delayed, 1);
  engine::Time::SetTimeScale(2.0f);
  // One frame of 0.25 s counts as 0.5 s of scaled time, enough to bring the scaled move to 50 and
  // fire the scaled call. The unscaled move advances by its usual quarter.
  world.Frames(1);
  EXPECT_FLOAT_EQ(scaled->transform.localPosition.x, 50.0f);
  EXPECT_FLOAT_EQ(unscaled->transform.localPosition.x, 75.0f);
  EXPECT_EQ(delayed, 11);
}

// A tween without length still waits for the manager's step; creating it neither moves the object
// nor runs callbacks. That single step then starts it, sets the end value and completes it.
TEST(TweenTiming, ZeroLengthTweenCompletesAtTheNextTweenStep) {
  TweenWorld world;
  engine::GameObject* obj = engine::CreateObject("snap");
  EventLog log;
  engine::DOLocalMove(obj, Vec3{5.0f, 6.0f, 0.0f}, 0.0f).OnStart(log.Add("start")).OnComplete(log.Add("complete"));
  EXPECT_TRUE(log.events.empty());
  EXPECT_EQ(obj->transform.localPosition, Vec3{});
  world.Frames(1);
  EXPECT_EQ(log.events, (std::vector<std::string>{"start", "complete"}));
  EXPECT_EQ(obj->transform.localPosition, (Vec3{5.0f, 6.0f, 0.0f}));
  EXPECT_EQ(engine::DOTween::TotalActiveTweens(), 0);
}

// Tweens added while the manager is stepping are left for the next step. Otherwise a zero-length
// tween that creates another on completion could keep one step going without end.
TEST(TweenTiming, TweenCreatedInACallbackStartsAtTheNextStep) {
  TweenWorld world;
  engine::GameObject* obj = engine::CreateObject("chain");
  engine::Tween second;
  engine::DOLocalMoveX(obj, 100.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
    second = engine::DOLocalMoveX(obj, 0.0f, 1.0f).SetEase(Ease::Linear);
  });
  world.Frames(2);
  EXPECT_FLOAT_EQ(obj->transform.localPosition.x, 100.0f);  // the new tween has not stepped yet
  ASSERT_TRUE(second.IsActive());
  EXPECT_EQ(second.Elapsed(), 0.0f);
  // The second move captured 100 as its start, and a quarter of the way back to 0 is 75.
  world.Frames(1);
  EXPECT_FLOAT_EQ(obj->transform.localPosition.x, 75.0f);
  // A zero-length tween made in a callback also waits for the next step.
  int done = 0;
  engine::DOVirtual::DelayedCall(0.0f, [&] {
    engine::DOLocalMoveY(obj, 9.0f, 0.0f).OnComplete([&] { ++done; });
  });
  // The delayed call fires in this frame and creates the y move, which has to wait for the frame
  // after it.
  world.Frames(1);
  EXPECT_EQ(done, 0);
  world.Frames(1);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(obj->transform.localPosition.y, 9.0f);
}

// The tween step comes after Update within a frame, so a tween made in Update already moves in the
// frame that created it.
TEST(TweenTiming, TweensCreatedDuringUpdateStepInTheSameFrame) {
  struct Starter : engine::Behaviour<Starter> {
    void Update() override {
      // Limited to one frame number, so a single tween is created; starting a new one in each
      // Update would restart the move again and again.
      if (engine::Time::frameCount() == 2) engine::DOLocalMoveX(gameObject(), 100.0f, 1.0f).SetEase(Ease::Linear);
    }
  };
  TweenWorld world;
  engine::GameObject* obj = engine::CreateObject("starter");
  obj->AddComponent<Starter>();
  // The tween is created in the second frame, and x already reads 25 at the end of it, a full
  // frame's worth of movement.
  world.Frames(2);
  EXPECT_FLOAT_EQ(obj->transform.localPosition.x, 25.0f);
}

}  // namespace
