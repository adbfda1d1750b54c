// Sequences: placement (append, join, insert, prepend, intervals), callback order, loops,
// carried-over time, nesting, easing of the timeline and kill.
#include <gtest/gtest.h>

#include <vector>

#include "engine_tween/tween_world.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Vec3;
using tween_test::EventLog;
using tween_test::TweenWorld;
using Events = std::vector<std::string>;

// The ease is set explicitly because the default one is not linear. With it, each 0.25 s frame of
// a 1 s move covers exactly a quarter of the way, which keeps the expected values below simple.
engine::Tween LinearX(engine::GameObject* obj, float x, float seconds) {
  return engine::DOLocalMoveX(obj, x, seconds).SetEase(Ease::Linear);
}

// The resulting timeline: x runs 0 to 1.0 and y 0 to 0.5, the first callback sits at 0.5, the
// interval fills 1.0 to 1.5, the second callback sits at 1.5, and the scale waits until 1.75 and
// runs to 2.25.
TEST(Sequence, ItemsRunAtTheirPlacesAndCallbacksInOrder) {
  TweenWorld world;
  engine::GameObject* a = engine::CreateObject("a");
  EventLog log;
  engine::Sequence seq = engine::DOTween::Sequence();
  seq.Append(LinearX(a, 100.0f, 1.0f).OnStart(log.Add("x.start")).OnComplete(log.Add("x.complete")))
      .Join(engine::DOLocalMoveY(a, 50.0f, 0.5f).SetEase(Ease::Linear).OnComplete(log.Add("y.complete")))
      .InsertCallback(0.5f, log.Add("cb@0.5"))
      .AppendInterval(0.5f)
      .AppendCallback(log.Add("cb@1.5"))
      .Append(engine::DOScale(a, 3.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f).OnStart(log.Add("scale.start")))
      .OnStart(log.Add("seq.start"))
      .OnComplete(log.Add("seq.complete"));
  // 1.0 for the move, 0.5 for the interval, 0.25 of delay and 0.5 of scaling. The joined move and
  // the inserted callback lie inside the first second and add nothing, while the delay of a nested
  // tween does count.
  EXPECT_FLOAT_EQ(seq.Duration(), 2.25f);
  EXPECT_EQ(engine::DOTween::TotalActiveTweens(), 1);  // nested tweens belong to the sequence

  struct Expect {
    float x, y, scale;
    Events events;  // new this frame
  };
  // One row per 0.25 s frame. In row 2 the y move and the callback both fall on 0.5, and the
  // completion is expected first. In row 7 the delay has just run out, so the scale has started
  // but still reads 1; row 8 is halfway from 1 to 3.
  const Expect frames[] = {
      {25, 25, 1, {"seq.start", "x.start"}},
      {50, 50, 1, {"y.complete", "cb@0.5"}},
      {75, 50, 1, {}},
      {100, 50, 1, {"x.complete"}},
      {100, 50, 1, {}},
      {100, 50, 1, {"cb@1.5"}},
      {100, 50, 1, {"scale.start"}},
      {100, 50, 2, {}},
      {100, 50, 3, {"seq.complete"}},
  };
  for (std::size_t f = 0; f < std::size(frames); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f + 1));
    // Emptied before the step, so a callback that fires a frame too early or too late shows up in
    // the wrong row.
    log.events.clear();
    world.Frames(1);
    EXPECT_FLOAT_EQ(a->transform.localPosition.x, frames[f].x);
    EXPECT_FLOAT_EQ(a->transform.localPosition.y, frames[f].y);
    EXPECT_FLOAT_EQ(a->transform.localScale.x, frames[f].scale);
    EXPECT_EQ(log.events, frames[f].events);
  }
  EXPECT_FALSE(seq.IsActive());
}

// Join places a tween at the start of the item added last, whatever kind of item that was, and not
// at the current end of the sequence.
TEST(Sequence, JoinStartsWithTheLastTweenIntervalOrCallbackAdded) {
  TweenWorld world;
  engine::GameObject* a = engine::CreateObject("a");
  engine::Sequence seq = engine::DOTween::Sequence();
  seq.Append(LinearX(a, 100.0f, 1.0f))
      .AppendInterval(0.5f)
      .Join(engine::DOLocalMoveY(a, 50.0f, 0.5f).SetEase(Ease::Linear))  // with the interval: 1.0 .. 1.5
      .AppendCallback([] {})
      .Join(engine::DOScale(a, 3.0f, 0.5f).SetEase(Ease::Linear));      // with the callback: 1.5 .. 2.0
  // The callback takes no time, so it sits at 1.5, and the scale joined to it pushes the end out
  // to 2.0.
  EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);
  struct Expect {
    float x, y, scale;
  };
  // y stays at 0 for the first four frames and moves in frames 5 and 6, during the interval. The
  // scale changes only in frames 7 and 8.
  const Expect frames[] = {{25, 0, 1},  {50, 0, 1},  {75, 0, 1},  {100, 0, 1},
                           {100, 25, 1}, {100, 50, 1}, {100, 50, 2}, {100, 50, 3}};
  for (std::size_t f = 0; f < std::size(frames); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f + 1));
    world.Frames(1);
    EXPECT_FLOAT_EQ(a->transform.localPosition.x, frames[f].x);
    EXPECT_FLOAT_EQ(a->transform.localPosition.y, frames[f].y);
    EXPECT_FLOAT_EQ(a->transform.localScale.x, frames[f].scale);
  }
}

// Steps of 0.3 s do not divide the 1 s moves evenly, so the fourth frame crosses from the first
// item into the second.
TEST(Sequence, LeftOverTimeCarriesIntoTheNextItem) {
  TweenWorld world(0.3f);
  engine::GameObject* a = engine::CreateObject("a");
  engine::Sequence seq = engine::DOTween::Sequence();
  // The second move captures its start (100) when it starts.
  seq.Append(LinearX(a, 100.0f, 1.0f)).Append(LinearX(a, 0.0f, 1.0f));
  world.Frames(3);
  EXPECT_NEAR(a->transform.localPosition.x, 90.0f, 1e-3f);
  // The fourth frame reaches 1.2 s: the first move ends at 1.0 and the remaining 0.2 s goes to the
  // second, giving 100 - 20 = 80. Dropping the remainder would leave x at 100.
  world.Frames(1);
  EXPECT_NEAR(a->transform.localPosition.x, 80.0f, 1e-3f);
  EXPECT_NEAR(seq.Elapsed(), 1.2f, 1e-5f);
}

// A loop lasts 0.5 s, two frames, so every second frame lands exactly on a loop boundary. Restart
// has already rewound to 0 there, while Yoyo stands at 10 and turns back. On the way back Yoyo
// does not run the end callback again, but it does run the one at 0 when it returns there.
TEST(Sequence, LoopsRestartOrYoyoWithTheirCallbacks) {
  struct Case {
    LoopType type;
    std::vector<float> xs;
    Events events;
  };
  const Case cases[] = {
      {LoopType::Restart, {5, 0, 5, 10}, {"begin", "end", "step", "begin", "end", "step", "complete"}},
      {LoopType::Yoyo, {5, 10, 5, 0}, {"begin", "end", "step", "begin", "step", "complete"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    TweenWorld world;
    engine::GameObject* a = engine::CreateObject("a");
    EventLog log;
    engine::DOTween::Sequence()
        .InsertCallback(0.0f, log.Add("begin"))
        .Append(LinearX(a, 10.0f, 0.5f))
        .AppendCallback(log.Add("end"))
        .SetLoops(2, c.type)
        .OnStepComplete(log.Add("step"))
        .OnComplete(log.Add("complete"));
    // World, object and log are built anew for each loop type, so positions and events do not
    // carry over between cases.
    for (std::size_t f = 0; f < c.xs.size(); ++f) {
      world.Frames(1);
      EXPECT_FLOAT_EQ(a->transform.localPosition.x, c.xs[f]) << "frame " << f + 1;
    }
    EXPECT_EQ(log.events, c.events);
  }
}

// Each prepend goes in front of what is already there, so the later call ends up first: y runs 0
// to 0.25, the gap lasts until 0.75, and x runs from 0.75 to 1.25.
TEST(Sequence, PrependShiftsTheTimeline) {
  TweenWorld world;
  engine::GameObject* a = engine::CreateObject("a");
  engine::Sequence seq = engine::DOTween::Sequence();
  seq.Append(LinearX(a, 10.0f, 0.5f))
      .PrependInterval(0.5f)
      .Prepend(engine::DOLocalMoveY(a, 10.0f, 0.25f).SetEase(Ease::Linear));
  EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
  world.Frames(1);
  EXPECT_EQ(a->transform.localPosition, (Vec3{0.0f, 10.0f, 0.0f}));
  // Three more frames reach 1.0 s, which is 0.25 s into the 0.5 s move along x, hence half of 10.
  world.Frames(3);
  EXPECT_FLOAT_EQ(a->transform.localPosition.x, 5.0f);
  world.Frames(1);
  EXPECT_FLOAT_EQ(a->transform.localPosition.x, 10.0f);
  EXPECT_FALSE(seq.IsActive());
}

// The ease of the outer sequence bends the time it passes on. At 0.5 s of its 1 s, InQuad gives
// 0.25, so the inner sequence is placed at 0.25 s and its linear move at 25.
TEST(Sequence, NestedSequenceFollowsTheOuterEasedTimeline) {
  TweenWorld world;
  engine::GameObject* a = engine::CreateObject("a");
  engine::Sequence inner = engine::DOTween::Sequence();
  inner.Append(LinearX(a, 100.0f, 1.0f));
  engine::Sequence outer = engine::DOTween::Sequence();
  outer.Append(inner).SetEase(Ease::InQuad);
  world.Frames(2);
  EXPECT_FLOAT_EQ(a->transform.localPosition.x, 25.0f);  // InQuad(0.5) of the timeline
  world.Frames(2);
  EXPECT_FLOAT_EQ(a->transform.localPosition.x, 100.0f);
  EXPECT_FALSE(outer.IsActive());
  // The handle of the inner sequence goes inactive along with the outer one that took it over.
  EXPECT_FALSE(inner.IsActive());
}

// A sequence accepts items only until its first step, and a tween that has already stepped cannot
// be taken in. Both conditions hold after the single frame below.
TEST(Sequence, LockedOnceStartedAndRefusesRunningTweens) {
  TweenWorld world;
  engine::GameObject* a = engine::CreateObject("a");
  engine::GameObject* b = engine::CreateObject("b");
  engine::Tween running = LinearX(b, 100.0f, 1.0f);
  engine::Sequence seq = engine::DOTween::Sequence();
  seq.Append(LinearX(a, 10.0f, 1.0f));
  world.Frames(1);
  seq.Append(running).AppendInterval(5.0f).AppendCallback([] {});
  // The duration is still that of the one move, so neither the running tween nor the 5 s interval
  // was added.
  EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
  seq.Append(seq);  // itself: refused as well
  // Three more frames complete the full second for the sequence and for the refused tween, which
  // had already run during the first frame.
  world.Frames(3);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_FLOAT_EQ(b->transform.localPosition.x, 100.0f);  // still a tween of its own
}

// Completing on kill plays the rest of the timeline in order, including a scale tween that had not
// started yet, and only then reports the sequence as complete and killed.
TEST(Sequence, KillCompletingRunsEveryRemainingItem) {
  TweenWorld world;
  engine::GameObject* a = engine::CreateObject("a");
  EventLog log;
  engine::Sequence seq = engine::DOTween::Sequence();
  seq.Append(LinearX(a, 10.0f, 1.0f).OnComplete(log.Add("x.complete")))
      .AppendCallback(log.Add("cb"))
      .Append(engine::DOScale(a, 2.0f, 1.0f))
      .OnComplete(log.Add("seq.complete"))
      .OnKill(log.Add("seq.kill"));
  world.Frames(1);
  // Called 0.25 s in, while the first move is still under way.
  seq.Kill(true);
  EXPECT_EQ(log.events, (Events{"x.complete", "cb", "seq.complete", "seq.kill"}));
  EXPECT_EQ(a->transform.localScale, (Vec3{2.0f, 2.0f, 2.0f}));

  // Killed without completing: nothing of it runs any more.
  log.events.clear();
  engine::Sequence other = engine::DOTween::Sequence();
  other.AppendInterval(0.5f).AppendCallback(log.Add("late"));
  // The callback is due at 0.5 s and the kill comes at 0.25 s. The four frames after it go well
  // past the due time, so an empty log shows that the callback was dropped and not merely late.
  world.Frames(1);
  other.Kill();
  world.Frames(4);
  EXPECT_TRUE(log.events.empty());
}

}  // namespace
