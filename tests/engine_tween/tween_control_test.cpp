// Kill, complete, pause, restart, goto, targets and the global DOTween controls.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/log.h"
#include "engine_tween/tween_world.h"

namespace {

using engine::Ease;
using engine::Vec3;
using tween_test::EventLog;
using tween_test::Swatch;
using tween_test::TweenWorld;

// Shared by the tests below: a linear move along x that logs its completion and its kill under the
// given name, so that one log shows the order of events across several tweens.
engine::Tween MoveX(engine::GameObject* obj, float x, float seconds, EventLog& log, const std::string& name) {
  return engine::DOLocalMoveX(obj, x, seconds)
      .SetEase(Ease::Linear)
      .OnComplete(log.Add(name + ".complete"))
      .OnKill(log.Add(name + ".kill"));
}

// A plain kill freezes the value where it is, here a quarter of the way. Kill(true) first jumps to
// the end and runs OnComplete before OnKill.
TEST(TweenControl, KillWithAndWithoutCompleting) {
  TweenWorld world;
  engine::GameObject* a = engine::CreateObject("a");
  engine::GameObject* b = engine::CreateObject("b");
  EventLog log;
  engine::Tween ta = MoveX(a, 100.0f, 1.0f, log, "a");
  engine::Tween tb = MoveX(b, 100.0f, 1.0f, log, "b");
  world.Frames(1);
  ta.Kill();
  tb.Kill(true);
  EXPECT_EQ(log.events, (std::vector<std::string>{"a.kill", "b.complete", "b.kill"}));
  EXPECT_FLOAT_EQ(a->transform.localPosition.x, 25.0f);
  EXPECT_FLOAT_EQ(b->transform.localPosition.x, 100.0f);
  EXPECT_FALSE(ta.IsActive());
  // Being killed is not the same as being complete, and a handle still tells the two apart after
  // its tween has ended.
  EXPECT_FALSE(ta.IsComplete());
  EXPECT_TRUE(tb.IsComplete());
  // Killing again, or through a copy of the handle, does nothing more.
  engine::Tween copy = tb;
  copy.Kill(true);
  ta.Kill();
  // Long enough for the rest of the move, so a tween that was still running would have carried a
  // away from 25.
  world.Frames(4);
  EXPECT_EQ(log.events.size(), 3u);
  EXPECT_FLOAT_EQ(a->transform.localPosition.x, 25.0f);
}

// The tween is still waiting out its 5 s delay when Complete is called. The call skips the delay
// and all three loops in one go and sets the value at once, without a frame in between.
TEST(TweenControl, CompleteJumpsToTheEndOnce) {
  TweenWorld world;
  engine::GameObject* obj = engine::CreateObject("obj");
  EventLog log;
  engine::Tween t = MoveX(obj, 100.0f, 1.0f, log, "t").SetDelay(5.0f).SetLoops(3, engine::LoopType::Yoyo);
  world.Frames(1);
  t.Complete();
  EXPECT_FLOAT_EQ(obj->transform.localPosition.x, 100.0f);  // odd loop count ends forwards
  t.Complete();
  EXPECT_EQ(log.events, (std::vector<std::string>{"t.complete", "t.kill"}));
  // The skipped loops count as completed, although none of them was played.
  EXPECT_EQ(t.CompletedLoops(), 3);
  EXPECT_FALSE(t.IsActive());
}

// Time spent in pause does not count: five frames pass in all, but only the two that were played
// add to Elapsed, giving 0.5.
TEST(TweenControl, PausedTweensHoldAndResume) {
  TweenWorld world;
  engine::GameObject* obj = engine::CreateObject("obj");
  engine::Tween t = engine::DOLocalMoveX(obj, 100.0f, 1.0f).SetEase(Ease::Linear);
  world.Frames(1);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  // A paused tween drops out of the playing count even though it can still be resumed.
  EXPECT_EQ(engine::DOTween::TotalPlayingTweens(), 0);
  world.Frames(3);
  EXPECT_FLOAT_EQ(obj->transform.localPosition.x, 25.0f);
  t.Play();
  world.Frames(1);
  EXPECT_FLOAT_EQ(obj->transform.localPosition.x, 50.0f);
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
}

// Without auto-kill a finished tween stays usable. Goto positions count from the end of the delay,
// while Restart waits the delay out again.
TEST(TweenControl, RestartAndGoto) {
  TweenWorld world;
  engine::GameObject* obj = engine::CreateObject("obj");
  int starts = 0;
  engine::Tween t = engine::DOLocalMoveX(obj, 100.0f, 1.0f)
                        .SetEase(Ease::Linear)
                        .SetAutoKill(false)
                        .SetDelay(0.25f)
                        .OnStart([&] { ++starts; });
  // The delay and the move take 1.25 s, five frames; the sixth shows that the tween stays active
  // after completing.
  world.Frames(6);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_TRUE(t.IsActive());  // auto-kill off
  t.Restart();
  // Restart puts the start value back immediately, before any frame runs.
  EXPECT_FLOAT_EQ(obj->transform.localPosition.x, 0.0f);
  world.Frames(2);  // delay again, then a quarter
  EXPECT_FLOAT_EQ(obj->transform.localPosition.x, 25.0f);
  // Also applied at once: 0.75 s into a 1 s linear move is 75.
  t.Goto(0.75f);
  EXPECT_FLOAT_EQ(obj->transform.localPosition.x, 75.0f);
  world.Frames(2);
  EXPECT_FLOAT_EQ(obj->transform.localPosition.x, 75.0f);  // Goto pauses unless asked to play
  // Jumps back to 0.5 s and plays on, so the next frame brings it to 0.75 s. Had it stayed paused,
  // x would read 50.
  t.Goto(0.5f, true);
  world.Frames(1);
  EXPECT_FLOAT_EQ(obj->transform.localPosition.x, 75.0f);
  // OnStart belongs to the first start only; Restart and both Goto calls leave the count alone.
  EXPECT_EQ(starts, 1);
}

// Covers the ways a tween can depend on an object: as its direct target, through one of its
// components, through SetTarget, and as an item nested in a sequence that also drives another
// object.
TEST(TweenControl, DestroyedTargetKillsItsTweensWithoutCallbacks) {
  TweenWorld world;
  engine::GameObject* obj = engine::CreateObject("doomed");
  auto* swatch = obj->AddComponent<Swatch>();
  engine::GameObject* other = engine::CreateObject("other");
  EventLog log;
  engine::Tween move = MoveX(obj, 100.0f, 1.0f, log, "move");
  engine::Tween fade = engine::DOFade(swatch, 0.0f, 1.0f).OnComplete(log.Add("fade.complete"));
  // Drives nothing by itself, having no setter. SetTarget alone ties it to the object's lifetime.
  engine::Tween bound = engine::DOVirtual::Float(0, 1, 1, nullptr).SetTarget(obj).OnKill(log.Add("bound.kill"));
  // Only the second item uses the doomed object, yet the whole sequence ends without completing.
  engine::Sequence seq = engine::DOTween::Sequence();
  seq.Append(engine::DOScale(other, 2.0f, 0.5f))
      .Append(engine::DOLocalMoveY(obj, 10.0f, 0.5f))
      .OnComplete(log.Add("seq.complete"));
  engine::Tween survivor = MoveX(other, 50.0f, 1.0f, log, "survivor").SetTarget(other);
  world.Frames(1);
  engine::Destroy(obj);
  // Two seconds, twice the length of the longest tween here, so anything that escaped the
  // destruction would have completed and been logged.
  world.Frames(8);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(bound.IsActive());
  EXPECT_FALSE(seq.IsActive());
  // Not even the OnKill callbacks of the tweens on the destroyed object run; only the tween on the
  // other object reports.
  EXPECT_EQ(log.events, (std::vector<std::string>{"survivor.complete", "survivor.kill"}));
  EXPECT_FLOAT_EQ(other->transform.localPosition.x, 50.0f);
}

// Destroying a component ends the tweens on that component but leaves those on its object alone.
TEST(TweenControl, DestroyedComponentKillsItsColourTweens) {
  TweenWorld world;
  engine::GameObject* obj = engine::CreateObject("obj");
  auto* swatch = obj->AddComponent<Swatch>();
  // Both tweens add to the same counter. A finished tween is inactive too, so IsActive alone would
  // not show that the fill was cut short; a total of 1 does.
  int completed = 0;
  engine::Tween fill = engine::DOFillAmount(swatch, 1.0f, 1.0f).OnComplete([&] { ++completed; });
  engine::Tween move = engine::DOLocalMoveX(obj, 1.0f, 1.0f).OnComplete([&] { ++completed; });
  world.Frames(1);
  engine::Destroy(swatch);
  world.Frames(5);
  EXPECT_FALSE(fill.IsActive());
  EXPECT_EQ(completed, 1);  // the object's own tween finished
}

// The parent is deactivated before the first step, so the whole move of the child happens while it
// is inactive in the hierarchy.
TEST(TweenControl, TweensKeepRunningOnInactiveObjects) {
  TweenWorld world;
  engine::GameObject* parent = engine::CreateObject("parent");
  engine::GameObject* child = engine::CreateObject("child", parent);
  int completed = 0;
  engine::DOLocalMoveX(child, 100.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  parent->SetActive(false);
  world.Frames(4);
  EXPECT_FLOAT_EQ(child->transform.localPosition.x, 100.0f);
  EXPECT_EQ(completed, 1);
}

// Tweens are killed while the manager is in the middle of stepping them: one from another's
// setter, one from its own setter, and the rest through KillAll. The step must cope with entries
// ending under it.
TEST(TweenControl, CallbacksMayKillThemselvesAndOthers) {
  TweenWorld world;
  engine::GameObject* obj = engine::CreateObject("obj");
  EventLog log;
  engine::Tween victim = MoveX(obj, 100.0f, 1.0f, log, "victim");
  // Declared apart from its assignment because the setter captures it by reference. The setter
  // first runs in the frame below, when the handle has already been filled in.
  engine::Tween self;
  self = engine::DOVirtual::Float(0.0f, 1.0f, 1.0f, [&](float) {
           victim.Kill();
           self.Kill(true);
         })
             .OnComplete(log.Add("self.complete"))
             .OnKill(log.Add("self.kill"));
  engine::Tween killAll = engine::DOVirtual::DelayedCall(0.0f, [] { engine::DOTween::KillAll(); });
  world.Frames(1);
  EXPECT_FALSE(victim.IsActive());
  EXPECT_FALSE(self.IsActive());
  EXPECT_FALSE(killAll.IsActive());
  // Completing renders the last value once more (the setter kills again: no effect).
  EXPECT_EQ(log.events, (std::vector<std::string>{"victim.kill", "self.complete", "self.kill"}));
  // Two more frames go by to show that nothing killed inside the step is picked up again later.
  world.Frames(2);
  EXPECT_EQ(engine::DOTween::TotalActiveTweens(), 0);
}

// OnUpdate throws in both frames of the 0.5 s move. Each throw is logged as one exception, and the
// move still reaches its end and completes.
TEST(TweenControl, ThrowingCallbackIsLoggedAndTheTweenGoesOn) {
  TweenWorld world;
  std::vector<std::string> errors;
  const int sub = engine::Log::Subscribe([&](engine::LogLevel level, const std::string& text) {
    // Only the Exception level is kept, so other log output cannot change the count checked below.
    if (level == engine::LogLevel::Exception) errors.push_back(text);
  });
  engine::GameObject* obj = engine::CreateObject("obj");
  int completed = 0;
  engine::DOLocalMoveX(obj, 1.0f, 0.5f).OnUpdate([] { throw std::runtime_error("boom"); }).OnComplete([&] {
    ++completed;
  });
  world.Frames(2);
  // The subscriber writes to a local vector, so it has to be removed before that vector goes away.
  // Doing it ahead of the ASSERT matters, because a failing ASSERT returns from the test at once.
  engine::Log::Unsubscribe(sub);
  EXPECT_EQ(completed, 1);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

// Tweens can be addressed by the thing they animate or by a text id. The calls return how many
// tweens they affected, which is how the test tells the keys apart.
TEST(TweenControl, GlobalControlsByTargetAndId) {
  TweenWorld world;
  engine::GameObject* a = engine::CreateObject("a");
  engine::GameObject* b = engine::CreateObject("b");
  auto* swatch = a->AddComponent<Swatch>();
  EventLog log;
  MoveX(a, 100.0f, 1.0f, log, "a.move");
  engine::DOColor(swatch, engine::Color::black(), 1.0f).OnKill(log.Add("a.color.kill"));
  MoveX(b, 100.0f, 1.0f, log, "b.move").SetId("panel");
  engine::DOScale(b, 2.0f, 1.0f).SetId("panel");
  EXPECT_TRUE(engine::DOTween::IsTweening(a));
  EXPECT_TRUE(engine::DOTween::IsTweening("panel"));
  EXPECT_FALSE(engine::DOTween::IsTweening("menu"));
  // Two tweens on a and its component, two on b that share the id.
  EXPECT_EQ(engine::DOTween::TotalPlayingTweens(), 4);

  EXPECT_EQ(engine::DOTween::Pause(std::string("panel")), 2);
  // With true as the second argument only playing tweens count, so the paused pair no longer
  // matches although both are still active.
  EXPECT_FALSE(engine::DOTween::IsTweening("panel", true));
  world.Frames(1);
  EXPECT_EQ(b->transform.localPosition.x, 0.0f);
  // The id works as a literal here and as a std::string in the Pause call above, and both reach
  // the same two tweens.
  EXPECT_EQ(engine::DOTween::Play("panel"), 2);

  // The object's key matches its transform tweens only; the component's its colour tween.
  EXPECT_EQ(engine::DOTween::Kill(a->transform), 1);
  EXPECT_TRUE(engine::DOTween::IsTweening(swatch));
  // Completing on kill takes the colour to its final value, although only one quarter of the fade
  // had been played.
  EXPECT_EQ(engine::DOTween::Kill(swatch, true), 1);
  EXPECT_EQ(swatch->color(), engine::Color::black());
  EXPECT_EQ(engine::DOTween::Complete("panel"), 2);
  EXPECT_EQ(b->transform.localScale, (Vec3{2.0f, 2.0f, 2.0f}));
  // The scale tween on b has no callbacks, so the log names only one of the two tweens completed
  // by id.
  EXPECT_EQ(log.events, (std::vector<std::string>{"a.move.kill", "a.color.kill", "b.move.complete", "b.move.kill"}));
  // Complete also removes them, since auto-kill was left on, and so KillAll finds nothing.
  EXPECT_EQ(engine::DOTween::TotalActiveTweens(), 0);
  EXPECT_EQ(engine::DOTween::KillAll(), 0);
}

TEST(TweenControl, WithoutAManagerCreatorsReturnEmptyHandles) {
  // A bare runtime instead of the TweenWorld used elsewhere, so there is no tween manager to
  // register with.
  engine::Runtime runtime(tween_test::FrameOptions(0.25f));
  engine::GameObject* obj = engine::CreateObject("obj");
  // Setters chained onto an empty handle must be harmless, because calling code chains them
  // without checking the result first.
  engine::Tween t = engine::DOLocalMoveX(obj, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([] {});
  EXPECT_FALSE(t);
  EXPECT_FALSE(t.IsActive());
  t.Kill(true);
  runtime.Step();
  EXPECT_EQ(obj->transform.localPosition.x, 0.0f);
  EXPECT_FALSE(engine::DOTween::IsTweening(obj));
}

}  // namespace

namespace {

TEST(TweenPool, EndedCoresAreReusedAndAHandleMayOutliveTheManager) {
  // Declared outside the inner block so that it outlives the world, and the manager with it.
  engine::Tween kept;
  {
    TweenWorld world;
    engine::GameObject* obj = engine::CreateObject("pooled");
    // One wave creates ten tweens and ten sequences and lets them end, which puts at least 20
    // blocks back into the pool.
    auto wave = [&] {
      for (int i = 0; i < 10; ++i) {
        engine::DOLocalMoveX(obj, 10.0f, 0.25f);
        engine::DOTween::Sequence().AppendInterval(0.25f);
      }
      world.Frames(3);  // all done, killed and dropped from the manager
    };
    wave();
    const std::size_t free = engine::detail::CorePoolFreeBlocks();
    // A lower bound, because the pool may already hold blocks from before this wave.
    EXPECT_GE(free, 20u);
    engine::DOLocalMoveX(obj, 20.0f, 1.0f);
    EXPECT_EQ(engine::detail::CorePoolFreeBlocks(), free - 1);  // the new one took an ended one's block
    // The 1 s tween needs four frames; the fifth leaves room for the manager to drop it and return
    // its block before the next wave counts on it.
    world.Frames(5);
    wave();
    EXPECT_EQ(engine::detail::CorePoolFreeBlocks(), free);      // nothing new was allocated
    EXPECT_FLOAT_EQ(obj->transform.localPosition.x, 10.0f);
    kept = engine::DOLocalMoveX(obj, 30.0f, 1.0f);
  }
  // The manager is gone: the tween was killed with it, its handle still answers.
  EXPECT_FALSE(kept.IsActive());
  // Has nothing left to act on, and must not reach for the manager that is gone.
  kept.Kill();
}

}  // namespace

namespace {

// Records what a driven tween hands it; Alive() answers through a flag the test holds.
struct RecordingDriver {
  // Pointers, because the driver is handed over as a temporary while the test reads and changes
  // these values from outside. What they point to must stay valid as long as the tween can call
  // the driver.
  std::vector<double>* seen;
  const bool* alive;
  bool Alive() const { return *alive; }
  void operator()(double at) { seen->push_back(at); }
};

// The driver receives elapsed seconds, not a fraction. The third frame would reach 0.75, past the
// length of 0.6, and is cut to the end.
TEST(TweenDrive, HandsEveryPositionOnceEachAndTheEndBeforeOnComplete) {
  TweenWorld world;
  engine::GameObject* obj = engine::CreateObject("driven");
  std::vector<double> seen;
  bool alive = true;
  EventLog log;
  engine::DOVirtual::Drive(obj, 0.6f, RecordingDriver{&seen, &alive}).OnComplete([&] {
    // Records how many positions had arrived by the time of completion, which proves that the last
    // one came first.
    log.events.push_back("complete after " + std::to_string(seen.size()));
  });
  // One frame more than the tween needs, to show that the end is not handed over twice.
  world.Frames(4);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_DOUBLE_EQ(seen[0], 0.25);
  EXPECT_DOUBLE_EQ(seen[1], 0.5);
  // 0.6f widened to double is not the double 0.6, so the expected value has to take the same route
  // through float.
  EXPECT_DOUBLE_EQ(seen[2], static_cast<double>(0.6f));  // the end exactly, once
  EXPECT_EQ(log.events, (std::vector<std::string>{"complete after 3"}));

  // A driver that says it is gone ends its tween silently, as a destroyed target does.
  seen.clear();
  engine::DOVirtual::Drive(obj, 1.0f, RecordingDriver{&seen, &alive}).OnComplete(log.Add("second"));
  world.Frames(1);
  // Cleared after the first position has been recorded. No later position and no completion may
  // follow, although the frames below cover the full length.
  alive = false;
  world.Frames(5);
  EXPECT_EQ(seen.size(), 1u);
  // Set back to true so that the third tween can only end because its object is destroyed, not
  // because of the flag.
  alive = true;
  engine::DOVirtual::Drive(obj, 1.0f, RecordingDriver{&seen, &alive}).OnComplete(log.Add("third"));
  engine::Destroy(obj);
  world.Frames(5);
  // Still the single position of the second tween: the object went away before the third had its
  // first step.
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(log.events.size(), 1u);
  // A null object yields an empty handle instead of a tween without an owner.
  EXPECT_FALSE(engine::DOVirtual::Drive(nullptr, 1.0f, RecordingDriver{&seen, &alive}));
}

TEST(TweenPool, BlocksReleasedOnAnotherThreadReachTheSharedListsWhenItEnds) {
  TweenWorld world;
  engine::GameObject* obj = engine::CreateObject("pooled");
  engine::Tween tween = engine::DOLocalMoveX(obj, 10.0f, 0.25f);
  world.Frames(2);  // ended and dropped by the manager: the handle holds the last reference
  const std::size_t before = engine::detail::CorePoolFreeBlocks();
  // The handle is moved, not copied, so this thread keeps no reference and the assignment inside
  // the other thread frees the core there. The lambda is mutable because it changes its captured
  // handle. Joining before the count matters, since the block is only expected in the shared lists
  // once that thread has ended.
  std::thread([handle = std::move(tween)]() mutable { handle = engine::Tween(); }).join();
  EXPECT_EQ(engine::detail::CorePoolFreeBlocks(), before + 1);
}

}  // namespace
