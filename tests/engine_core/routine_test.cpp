// Routines and invokes through real frames: resumption points, stopping, nesting, errors.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"

namespace {

using engine::Routine;
using Trace = std::vector<std::string>;

// Checks at which point of a frame coroutines and invokes run, and what ends them. The fixture's
// phase hooks and the Tracer component write "<frame>:<event>" entries into one shared vector, and
// FrameOf picks out a single frame to compare. A frame time of 0.02 s makes the resumption frames
// calculable: a wait of 0.1 s begun at time zero ends in frame 5. Other tests use counters and
// LocalGuard flags to see whether a routine went on or was destroyed. The routines hold references
// to locals of the test, so they must end before these do.
engine::RuntimeOptions Frames50Hz() {
  engine::RuntimeOptions o;
  o.fixedFrameTime = 0.02f;  // one fixed step per frame
  o.seed = 1;
  return o;
}

// Sets a flag when a coroutine frame's locals are destroyed.
struct LocalGuard {
  bool* flag;
  // Runs when the coroutine finishes and also when it is destroyed while suspended, so the flag
  // shows that a stopped routine's locals were cleaned up.
  ~LocalGuard() { *flag = true; }
};

class Tracer : public engine::Component {
 public:
  Trace* trace = nullptr;
  std::function<void(Tracer&)> onStart;
  void Note(const std::string& s) { trace->push_back(std::to_string(engine::Time::frameCount()) + ":" + s); }
  void Start() override {
    // Recorded before the callback, so entries of a routine started there follow "Start".
    Note("Start");
    if (onStart) onStart(*this);
  }
  void FixedUpdate() override { Note("Fixed"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("Late"); }
};

class RoutineTest : public ::testing::Test {
 protected:
  RoutineTest() {
    rt.AddHook(engine::Phase::Tweens, [this] { Note("Tweens"); });
    rt.AddHook(engine::Phase::Draw, [this] { Note("Draw"); });
    rt.AddHook(engine::Phase::EndOfFrame, [this] { Note("EofHook"); });
    obj = engine::CreateObject("Host");
    tracer = obj->AddComponent<Tracer>();
    // Set in time although the component already exists: Tracer records nothing before its Start,
    // which needs a Step.
    tracer->trace = &trace;
  }
  void Note(const std::string& s) { trace.push_back(std::to_string(engine::Time::frameCount()) + ":" + s); }
  // The entries of one frame.
  Trace FrameOf(int frame) const {
    Trace out;
    // The colon belongs to the prefix; without it frame 1 would also match the entries of frame
    // 10.
    std::string prefix = std::to_string(frame) + ":";
    for (const auto& s : trace)
      if (s.rfind(prefix, 0) == 0) out.push_back(s.substr(prefix.size()));
    return out;
  }
  engine::Runtime rt{Frames50Hz()};
  engine::GameObject* obj = nullptr;
  Tracer* tracer = nullptr;
  Trace trace;
};

Routine Other(Tracer& t) {
  // Runs inside StartCoroutine, up to the first co_await, so it directly follows the caller's
  // "r:next". The rest waits for the next frame.
  t.Note("o:begin");
  co_await engine::NextFrame();
  t.Note("o:next");
}

Routine Timeline(Tracer& t, bool& flag) {
  t.Note("r:begin");
  co_await engine::NextFrame();
  t.Note("r:next");
  t.StartCoroutine(Other(t));  // started during step 6: waits until the next frame
  co_await engine::EndOfFrame();
  t.Note("r:eof");
  co_await engine::FixedStep();
  t.Note("r:fixed");
  co_await engine::Seconds(0.05f);
  t.Note("r:secs");
  co_await engine::Until([&] { return flag; });
  t.Note("r:until");
}

TEST_F(RoutineTest, ResumptionPointsWithinTheFrame) {
  bool flag = false;
  tracer->onStart = [&](Tracer& t) { t.StartCoroutine("timeline", Timeline(t, flag)); };
  rt.RunFrames(3);
  EXPECT_EQ(FrameOf(1), (Trace{"Start", "r:begin", "Update", "Tweens", "Late", "Draw", "EofHook"}));
  // NextFrame resumes after the Update pass and before the tweens, EndOfFrame after drawing but
  // before the EndOfFrame hook. FixedStep, seen in frame 3, resumes after the components'
  // FixedUpdate.
  EXPECT_EQ(FrameOf(2), (Trace{"Fixed", "Update", "r:next", "o:begin", "Tweens", "Late", "Draw", "r:eof", "EofHook"}));
  EXPECT_EQ(FrameOf(3), (Trace{"Fixed", "r:fixed", "Update", "o:next", "Tweens", "Late", "Draw", "EofHook"}));
  // Seconds(0.05) from t = 0.06 resumes once time reaches 0.11: frame 6 (0.12).
  rt.RunFrames(2);
  EXPECT_EQ(FrameOf(5), (Trace{"Fixed", "Update", "Tweens", "Late", "Draw", "EofHook"}));
  rt.Step();
  EXPECT_EQ(FrameOf(6), (Trace{"Fixed", "Update", "r:secs", "Tweens", "Late", "Draw", "EofHook"}));
  rt.RunFrames(3);
  EXPECT_TRUE(tracer->IsCoroutineRunning("timeline"));
  // Changed between frames; the condition is tested again at the point after Update, so the
  // routine ends in frame 10 (3 + 2 + 1 + 3 + 1 steps).
  flag = true;
  rt.Step();
  EXPECT_EQ(FrameOf(10), (Trace{"Fixed", "Update", "r:until", "Tweens", "Late", "Draw", "EofHook"}));
  EXPECT_FALSE(tracer->IsCoroutineRunning("timeline"));
}

// Never returns by itself, so cleaned becomes true only when something stops the routine. count is
// 1 after the start and grows by one each frame.
Routine Counter(int& count, bool& cleaned) {
  LocalGuard guard{&cleaned};
  for (;;) {
    ++count;
    co_await engine::NextFrame();
  }
}

TEST_F(RoutineTest, StopByNameDestroysTheFrame) {
  int a = 0;
  int b = 0;
  bool aCleaned = false;
  bool bCleaned = false;
  tracer->StartCoroutine("a", Counter(a, aCleaned));
  tracer->StartCoroutine("b", Counter(b, bCleaned));
  EXPECT_EQ(a, 1);  // ran at once up to its first suspension
  rt.RunFrames(3);
  EXPECT_EQ(a, 4);
  tracer->StopCoroutine("a");
  EXPECT_TRUE(aCleaned);
  EXPECT_FALSE(tracer->IsCoroutineRunning("a"));
  EXPECT_TRUE(tracer->IsCoroutineRunning("b"));
  rt.RunFrames(2);
  EXPECT_EQ(a, 4);
  // One from the start, three from the first run of frames and two from the second; stopping "a"
  // did not disturb "b".
  EXPECT_EQ(b, 6);
  tracer->StopAllCoroutines();
  EXPECT_TRUE(bCleaned);
}

Routine SelfStopping(Tracer& t, int& after, bool& cleaned) {
  LocalGuard guard{&cleaned};
  co_await engine::NextFrame();
  // The routine is running at this moment, so it carries on to its next co_await and is not
  // resumed from there; after stays 0.
  t.StopCoroutine("self");
  co_await engine::NextFrame();
  ++after;
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
  int after = 0;
  bool cleaned = false;
  tracer->StartCoroutine("self", SelfStopping(*tracer, after, cleaned));
  rt.RunFrames(3);
  EXPECT_TRUE(cleaned);
  EXPECT_EQ(after, 0);
}

TEST_F(RoutineTest, RoutinesStopWhenTheObjectDeactivatesOrIsDestroyed) {
  engine::GameObject* parent = engine::CreateObject("Parent");
  obj->SetParent(parent);
  int count = 0;
  bool cleaned = false;
  tracer->StartCoroutine("c", Counter(count, cleaned));
  rt.Step();
  parent->SetActive(false);  // the parent's deactivation stops the child's routines
  EXPECT_TRUE(cleaned);
  parent->SetActive(true);
  rt.RunFrames(2);
  // One from the start and one from the single Step. Activating the parent again does not bring
  // the stopped routine back.
  EXPECT_EQ(count, 2);
  // Starting on an inactive object is refused.
  obj->SetActive(false);
  int refused = 0;
  bool refusedCleaned = false;
  tracer->StartCoroutine(Counter(refused, refusedCleaned));
  // Not even the part before the first co_await has run.
  EXPECT_EQ(refused, 0);
  EXPECT_FALSE(tracer->IsCoroutineRunning(""));
  obj->SetActive(true);
  // Destroy stops them at once, before the deferred destroy.
  int later = 0;
  bool laterCleaned = false;
  tracer->StartCoroutine(Counter(later, laterCleaned));
  engine::Destroy(parent);
  EXPECT_TRUE(laterCleaned);
  rt.Step();
  EXPECT_EQ(later, 1);
}

Routine Inner(Tracer& t, bool fail) {
  t.Note("inner:a");
  co_await engine::NextFrame();
  if (fail) throw std::runtime_error("inner failed");
  t.Note("inner:b");
}

Routine Outer(Tracer& t, bool fail) {
  t.Note("outer:a");
  try {
    // The inner routine starts at once, and the outer one goes on as soon as it finishes, at the
    // same point of the frame. An exception that leaves the inner routine is rethrown here, where
    // the caller can catch it.
    co_await Inner(t, fail);
  } catch (const std::runtime_error& e) {
    t.Note(std::string("caught:") + e.what());
  }
  t.Note("outer:b");
  co_await engine::NextFrame();
  t.Note("outer:c");
}

TEST_F(RoutineTest, NestedRoutinesResumeTheirCaller) {
  tracer->StartCoroutine(Outer(*tracer, false));
  tracer->StartCoroutine(Outer(*tracer, true));
  rt.RunFrames(2);
  EXPECT_EQ(FrameOf(0), (Trace{"outer:a", "inner:a", "outer:a", "inner:a"}));
  EXPECT_EQ(FrameOf(1), (Trace{"Start", "Update", "inner:b", "outer:b", "caught:inner failed", "outer:b", "Tweens",
                               "Late", "Draw", "EofHook"}));
  EXPECT_EQ(FrameOf(2), (Trace{"Fixed", "Update", "outer:c", "outer:c", "Tweens", "Late", "Draw", "EofHook"}));
}

Routine Throws() {
  // Suspends first, so the exception is thrown while a frame runs and not inside StartCoroutine.
  co_await engine::NextFrame();
  throw std::logic_error("routine broke");
}

TEST_F(RoutineTest, AnEscapedExceptionIsLoggedAndEndsTheRoutine) {
  std::vector<std::string> exceptions;
  int sub = engine::Log::Subscribe([&](engine::LogLevel level, const std::string& text) {
    if (level == engine::LogLevel::Exception) exceptions.push_back(text);
  });
  tracer->StartCoroutine("t", Throws());
  rt.RunFrames(2);
  // The subscriber writes into the local vector, so it has to be removed before the test returns.
  engine::Log::Unsubscribe(sub);
  ASSERT_EQ(exceptions.size(), 1u);
  EXPECT_NE(exceptions[0].find("routine broke"), std::string::npos);
  EXPECT_FALSE(tracer->IsCoroutineRunning("t"));
}

TEST_F(RoutineTest, InvokeCallsAfterScaledDelayUnlessCancelled) {
  int fired = 0;
  int cancelled = 0;
  int stopped = 0;
  // Stores the frame number, not a count: 0.1 s at 0.02 s per frame is due in frame 5, so after
  // four frames it is still 0.
  tracer->Invoke([&] { fired = engine::Time::frameCount(); }, 0.1f, "fire");
  tracer->Invoke([&] { ++cancelled; }, 0.1f, "cancel");
  tracer->CancelInvoke("cancel");
  tracer->StopAllCoroutines();  // does not touch invokes
  // Nor does stopping a routine that has an invoke's name.
  int named = 0;
  bool namedCleaned = false;
  tracer->StartCoroutine("fire", Counter(named, namedCleaned));
  tracer->StopCoroutine("fire");
  EXPECT_TRUE(namedCleaned);
  rt.RunFrames(4);
  EXPECT_EQ(fired, 0);
  rt.Step();
  EXPECT_EQ(fired, 5);  // time 0.10
  // Invokes end with their object's deactivation, like routines.
  tracer->Invoke([&] { ++stopped; }, 0.02f);
  obj->SetActive(false);
  obj->SetActive(true);
  rt.RunFrames(5);
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(stopped, 0);
}

Routine ScaledAndReal(int& scaledFrame, int& realFrame) {
  co_await engine::Seconds(0.1f);
  scaledFrame = engine::Time::frameCount();
  (void)realFrame;
}
Routine Real(int& realFrame) {
  co_await engine::SecondsRealtime(0.1f);
  realFrame = engine::Time::frameCount();
}

TEST_F(RoutineTest, TimeScaleSlowsSecondsButNotRealtime) {
  // At half speed a frame adds 0.01 s of scaled time and 0.02 s of real time. A wait of 0.1 s thus
  // takes 10 frames scaled and 5 in real time, and 12 frames give 0.12 s and 0.24 s.
  engine::Time::SetTimeScale(0.5f);
  int scaledFrame = 0;
  int realFrame = 0;
  tracer->StartCoroutine(ScaledAndReal(scaledFrame, realFrame));
  tracer->StartCoroutine(Real(realFrame));
  rt.Step();
  EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.01f);
  EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 0.02f);
  rt.RunFrames(11);
  EXPECT_EQ(realFrame, 5);
  EXPECT_EQ(scaledFrame, 10);
  EXPECT_NEAR(engine::Time::time(), 0.12f, 1e-5f);
  EXPECT_NEAR(engine::Time::realtimeSinceStartup(), 0.24f, 1e-5f);
}

}  // namespace
