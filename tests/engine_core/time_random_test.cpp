// Frame time, fixed steps, time scale and random numbers through real frames.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace {

// Counts the fixed steps it receives and keeps the delta read inside the last one, because
// Time::deltaTime() has to give the step length there, not the frame length.
struct FixedCounter : engine::Component {
  int fixed = 0;
  float fixedDelta = 0.0f;
  void FixedUpdate() override {
    ++fixed;
    fixedDelta = engine::Time::deltaTime();
  }
};

// Worked totals: 61 frames of 1/60 s last 1.017 s, which holds 50 steps of 0.02 s, none of them in
// the first frame. 31 frames of 1/30 s hold 51 steps, less the one lost in the first frame. Two
// window frames of 1/3 s hold 33, of which the first frame loses 16.
TEST(FrameTime, FixedUpdateRunsOncePerElapsedStep) {
  struct Case {
    bool headless;
    float frameTime;  // options.fixedFrameTime, or the realDelta of a window frame
    int targetFps;
    int frames;
    int expectedSteps;
  };
  const Case cases[] = {
      {true, 0.02f, -1, 10, 9},        // the first frame's Start comes after its fixed steps
      {true, 0.05f, -1, 4, 8},         // 2, 3, 2, 3 steps; the first frame's are skipped
      {true, 1.0f / 60.0f, -1, 61, 50},
      {true, 0.5f, 30, 31, 50},        // the target frame rate wins headless: 1/30 s frames
      {false, 1.0f, -1, 2, 17},        // a window frame is clamped to 1/3 s
      {true, 0.5f, -1, 2, 17},         // a long headless frame is capped at 17 steps
  };
  for (const Case& c : cases) {
    engine::RuntimeOptions o;
    o.headless = c.headless;
    o.fixedFrameTime = c.frameTime;
    engine::Runtime rt(o);
    rt.targetFrameRate = c.targetFps;
    auto* counter = engine::CreateObject("C")->AddComponent<FixedCounter>();
    // The same number goes in as fixedFrameTime and as the real delta, so one loop serves headless
    // and window cases.
    for (int i = 0; i < c.frames; ++i) rt.Step(c.frameTime);
    EXPECT_EQ(counter->fixed, c.expectedSteps) << c.frameTime << " x " << c.frames;
    EXPECT_FLOAT_EQ(counter->fixedDelta, 0.02f);
  }
}

TEST(FrameTime, ClocksAdvanceWithScale) {
  engine::RuntimeOptions o;
  o.fixedFrameTime = 0.1f;
  engine::Runtime rt(o);
  rt.RunFrames(2);
  engine::Time::SetTimeScale(0.0f);
  rt.Step();
  EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 0.1f);
  engine::Time::SetTimeScale(2.0f);
  rt.Step();
  EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.2f);
  // Scaled time is 0.1 + 0.1 + 0 + 0.2 and unscaled time is four times 0.1, so both clocks meet at
  // 0.4 although the third frame was frozen.
  EXPECT_NEAR(engine::Time::time(), 0.4f, 1e-6f);
  EXPECT_NEAR(engine::Time::unscaledTime(), 0.4f, 1e-6f);
  EXPECT_NEAR(engine::Time::realtimeSinceStartup(), 0.4f, 1e-6f);  // headless: reproducible
  EXPECT_EQ(engine::Time::frameCount(), 4);
  // Half a second is five frames of 0.1 s. The scale is still 2 here, so the run is measured in
  // unscaled seconds; scaled ones would be used up after three frames.
  rt.RunSeconds(0.5f);
  EXPECT_EQ(engine::Time::frameCount(), 9);
}

TEST(RandomNumbers, SeededRangesAreReproducibleAndInBounds) {
  auto draw = [](std::uint64_t seed) {
    engine::RuntimeOptions o;
    o.seed = seed;
    engine::Runtime rt(o);
    std::vector<int> out;
    for (int i = 0; i < 200; ++i) out.push_back(engine::Random::Range(0, 5));
    return out;
  };
  std::vector<int> a = draw(99);
  EXPECT_EQ(a, draw(99));
  EXPECT_NE(a, draw(100));
  // With 200 draws over five values, a gap in the set points to a wrong range and not to bad luck.
  EXPECT_EQ(std::set<int>(a.begin(), a.end()), (std::set<int>{0, 1, 2, 3, 4}));  // max exclusive

  engine::Runtime rt;
  // An empty or reversed range gives back its lower argument.
  EXPECT_EQ(engine::Random::Range(3, 3), 3);
  EXPECT_EQ(engine::Random::Range(3, 1), 3);
  EXPECT_FLOAT_EQ(engine::Random::Range(2.5f, 2.5f), 2.5f);
  for (int i = 0; i < 500; ++i) {
    float f = engine::Random::Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
    float v = engine::Random::value();
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
  }
  engine::Random::InitState(5);
  int first = engine::Random::Range(0, 1000000);
  engine::Random::InitState(5);
  EXPECT_EQ(engine::Random::Range(0, 1000000), first);
}

// A digit of the short forms is doubled, so 8 becomes 0x88 = 136. Without alpha digits the alpha
// is 1.
TEST(ColorHex, ParsesTheFourForms) {
  struct Case {
    const char* text;
    bool ok;
    engine::Color expected;
  };
  const Case cases[] = {
      {"#fff", true, {1, 1, 1, 1}},
      {"#f008", true, {1, 0, 0, 136 / 255.0f}},
      {"#00ff80", true, {0, 1, 128 / 255.0f, 1}},
      {"#00FF8040", true, {0, 1, 128 / 255.0f, 64 / 255.0f}},
      {"00ff80", false, {}},
      {"#00ff8", false, {}},
      {"#gg0000", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    // Starts from grey to show that a refused text leaves the output untouched.
    engine::Color out(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(engine::Color::FromHex(c.text, out), c.ok) << c.text;
    engine::Color want = c.ok ? c.expected : engine::Color(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(out.r, want.r) << c.text;
    EXPECT_FLOAT_EQ(out.g, want.g) << c.text;
    EXPECT_FLOAT_EQ(out.b, want.b) << c.text;
    EXPECT_FLOAT_EQ(out.a, want.a) << c.text;
  }
}

TEST(TypeNames, DemangledWithoutNamespaces) {
  EXPECT_EQ(engine::ShortTypeName<FixedCounter>(), "FixedCounter");
  EXPECT_EQ(engine::DemangledTypeName(typeid(engine::Runtime)), "engine::Runtime");
}

}  // namespace
