// Particle systems through real headless frames: emission counts, life cycle, the pool, drawing
// on a canvas, copies of templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/sprite.h"
#include "support/render_fixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::ParticleBurst;
using engine::ParticleSystem;
using engine::Pixel;
using engine::Vec2;

constexpr float kFrame = 1.0f / 60.0f;  // the fixture's headless frame time

struct Particles : ::testing::Test {
  testsupport::RenderFixture fx;  // 450 x 800, offscreen
  engine::Canvas* canvas = fx.MakeCanvas();

  // A system configured before it first plays (the object is activated afterwards).
  ParticleSystem* MakeSystem(const std::function<void(ParticleSystem&)>& configure, GameObject* parent = nullptr,
                             Vec2 at = {}) {
    GameObject* obj = engine::CreateObject("Effect", parent ? parent : canvas->gameObject());
    obj->SetActive(false);
    obj->transform.localPosition = {at.x, at.y, 0.0f};
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->main.randomSeed = 7;
    ps->main.startLifetime = 10.0f;  // nothing dies unless a test says so
    ps->emission.rateOverTime = 0.0f;
    configure(*ps);
    obj->SetActive(true);
    return ps;
  }

  Pixel At(Vec2 canvasPoint) { return fx.PixelAt(*canvas, canvasPoint); }
};

void ExpectPixel(Pixel p, int r, int g, int b) {
  EXPECT_NEAR(p.r, r, 2);
  EXPECT_NEAR(p.g, g, 2);
  EXPECT_NEAR(p.b, b, 2);
}

// ------------------------------------------------------------------------------------ emission

struct EmissionCase {
  std::string name;
  std::function<void(ParticleSystem&)> configure;
  int frames;
  int expected;
};

TEST_F(Particles, EmitsExactCountsFromRatesAndBursts) {
  const std::vector<EmissionCase> cases = {
      {"rate 10/s for 1 s", [](ParticleSystem& ps) { ps.emission.rateOverTime = 10.0f; }, 60, 10},
      {"rate 10/s for 0.5 s", [](ParticleSystem& ps) { ps.emission.rateOverTime = 10.0f; }, 30, 5},
      {"rate 45/s for 1 s", [](ParticleSystem& ps) { ps.emission.rateOverTime = 45.0f; }, 60, 45},
      {"burst 30 at the start", [](ParticleSystem& ps) { ps.emission.AddBurst({.time = 0.0f, .count = 30}); }, 1, 30},
      {"burst not reached yet",
       [](ParticleSystem& ps) { ps.emission.AddBurst({.time = 0.5f, .count = 30}); }, 29, 0},
      {"three cycles of 5, 0.1 s apart, seen at 0.25 s",
       [](ParticleSystem& ps) { ps.emission.AddBurst({.time = 0.0f, .count = 5, .cycles = 3, .interval = 0.1f}); },
       15, 15},
      {"two cycles fired by 0.15 s",
       [](ParticleSystem& ps) { ps.emission.AddBurst({.time = 0.0f, .count = 5, .cycles = 3, .interval = 0.1f}); },
       9, 10},
      {"looping burst: cycles at 0, 0.5 and 1.0 s",
       [](ParticleSystem& ps) {
         ps.main.duration = 0.5f;
         ps.emission.AddBurst({.time = 0.0f, .count = 4});
       },
       66, 12},
      {"non-looping burst fires once",
       [](ParticleSystem& ps) {
         ps.main.duration = 0.5f;
         ps.main.loop = false;
         ps.emission.AddBurst({.time = 0.0f, .count = 4});
       },
       66, 4},
      {"burst at the very end of the cycle",
       [](ParticleSystem& ps) {
         ps.main.duration = 0.5f;
         ps.main.loop = false;
         ps.emission.AddBurst({.time = 0.5f, .count = 3});
       },
       40, 3},
      {"rate and burst together",
       [](ParticleSystem& ps) {
         ps.emission.rateOverTime = 20.0f;
         ps.emission.AddBurst({.time = 0.0f, .count = 7});
       },
       30, 17},
      {"emission module off", [](ParticleSystem& ps) {
         ps.emission.rateOverTime = 20.0f;
         ps.emission.AddBurst({.time = 0.0f, .count = 7});
         ps.emission.enabled = false;
       }, 30, 0},
  };
  for (const EmissionCase& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* ps = MakeSystem(c.configure);
    fx.Frame(c.frames);
    EXPECT_EQ(ps->particleCount(), c.expected);
    engine::Destroy(ps->gameObject());
    fx.Frame();
  }
}

TEST_F(Particles, RateEmissionDoesNotDependOnHowTimeIsCut) {
  auto configure = [](ParticleSystem& ps) {
    ps.main.playOnAwake = false;
    ps.emission.rateOverTime = 12.5f;
  };
  ParticleSystem* whole = MakeSystem(configure);
  ParticleSystem* sliced = MakeSystem(configure);
  whole->Play();
  sliced->Play();
  whole->Simulate(2.0f);
  for (int i = 0; i < 14; ++i) sliced->Simulate(2.0f / 14.0f);
  EXPECT_EQ(whole->particleCount(), 25);
  EXPECT_EQ(sliced->particleCount(), 25);
  // Particles born inside a step are aged by what is left of it: the same trajectories.
  ASSERT_EQ(whole->particles().size(), sliced->particles().size());
  for (std::size_t i = 0; i < whole->particles().size(); ++i) {
    EXPECT_NEAR(whole->particles()[i].age, sliced->particles()[i].age, 1e-4f);
    EXPECT_NEAR(whole->particles()[i].position.y, sliced->particles()[i].position.y, 0.05f);
  }
}

TEST_F(Particles, ASeedRepeatsTheSameParticlesAndProbabilityDrawsFromIt) {
  auto configure = [](ParticleSystem& ps) {
    ps.main.duration = 0.1f;
    ps.main.startSpeed = {50.0f, 300.0f};
    ps.shape.spread = 360.0f;
    ps.emission.AddBurst({.time = 0.0f, .count = 3, .probability = 0.5f});
  };
  ParticleSystem* a = MakeSystem(configure);
  ParticleSystem* b = MakeSystem(configure);
  fx.Frame(60);  // ten cycles, each firing with probability 0.5
  ASSERT_EQ(a->particleCount(), b->particleCount());
  EXPECT_EQ(a->particleCount() % 3, 0);
  EXPECT_GT(a->particleCount(), 0);
  EXPECT_LT(a->particleCount(), 30);
  for (std::size_t i = 0; i < a->particles().size(); ++i)
    EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);

  // Without a seed of its own a system draws one from engine::Random: a seeded runtime repeats.
  auto unseeded = [&](std::uint64_t runtimeSeed) {
    engine::Random::InitState(runtimeSeed);
    ParticleSystem* ps = MakeSystem([&](ParticleSystem& s) {
      configure(s);
      s.main.randomSeed = 0;
    });
    fx.Frame(3);
    return ps->particles().empty() ? Vec2{} : ps->particles()[0].velocity;
  };
  const Vec2 first = unseeded(11);
  EXPECT_EQ(unseeded(11), first);
}

TEST_F(Particles, SimulatesOnTheScaledClockUnlessToldOtherwise) {
  auto configure = [](ParticleSystem& ps) { ps.emission.rateOverTime = 10.0f; };
  ParticleSystem* scaled = MakeSystem(configure);
  ParticleSystem* unscaled = MakeSystem([&](ParticleSystem& ps) {
    configure(ps);
    ps.main.useUnscaledTime = true;
  });
  engine::Time::SetTimeScale(0.5f);
  fx.Frame(60);
  engine::Time::SetTimeScale(1.0f);
  EXPECT_EQ(scaled->particleCount(), 5);
  EXPECT_EQ(unscaled->particleCount(), 10);
}

// ---------------------------------------------------------------------------------- life cycle

TEST_F(Particles, ANonLoopingSystemEndsWhenItsLastParticleDies) {
  ParticleSystem* ps = MakeSystem([](ParticleSystem& s) {
    s.main.duration = 0.5f;
    s.main.loop = false;
    s.main.startLifetime = 1.0f;
    s.emission.AddBurst({.time = 0.0f, .count = 10});
  });
  fx.Frame(30);  // 0.5 s: the cycle is over, the particles live on
  EXPECT_EQ(ps->particleCount(), 10);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->IsAlive());
  EXPECT_FALSE(ps->isStopped());
  fx.Frame(28);  // 0.967 s of life
  EXPECT_EQ(ps->particleCount(), 10);
  fx.Frame(3);   // past 1 s
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_TRUE(ps->isStopped());

  // Played again, it starts from the top of its cycle.
  ps->Play();
  fx.Frame();
  EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(Particles, LifetimesEndParticlesOneByOne) {
  ParticleSystem* ps = MakeSystem([](ParticleSystem& s) {
    s.main.duration = 10.0f;  // one burst in this test
    s.main.startLifetime = {0.2f, 0.8f};
    s.emission.AddBurst({.time = 0.0f, .count = 40});
  });
  fx.Frame();
  float longest = 0.0f;
  for (const auto& p : ps->particles()) {
    EXPECT_GE(p.lifetime, 0.2f);
    EXPECT_LE(p.lifetime, 0.8f);
    longest = std::max(longest, p.lifetime);
  }
  std::vector<int> counts;
  for (int i = 0; i < 6; ++i) {
    fx.Frame(6);
    counts.push_back(ps->particleCount());
  }
  EXPECT_TRUE(std::is_sorted(counts.rbegin(), counts.rend()));
  EXPECT_GT(counts[1], 0);
  EXPECT_LT(counts[3], 40);
  fx.Frame(static_cast<int>(longest / kFrame) + 1);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());  // a looping system goes on with the next cycle
}

TEST_F(Particles, StopPauseAndClear) {
  auto configure = [](ParticleSystem& s) {
    s.main.startLifetime = 0.5f;
    s.emission.rateOverTime = 60.0f;
  };
  ParticleSystem* ps = MakeSystem(configure);
  fx.Frame(30);
  const int live = ps->particleCount();
  EXPECT_EQ(live, 30);  // one per frame, none old enough to die yet

  // Stop: nothing new, the live ones finish.
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->isStopped());
  EXPECT_TRUE(ps->IsAlive());
  fx.Frame(10);
  EXPECT_LT(ps->particleCount(), live);
  EXPECT_GT(ps->particleCount(), 0);
  fx.Frame(25);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());

  // Pause freezes positions and ages; Play resumes where it was.
  ps->Play();
  fx.Frame(12);
  const int paused = ps->particleCount();
  const Vec2 where = ps->particles()[0].position;
  ps->Pause();
  EXPECT_TRUE(ps->isPaused());
  fx.Frame(60);
  EXPECT_EQ(ps->particleCount(), paused);
  EXPECT_EQ(ps->particles()[0].position, where);
  ps->Play();
  EXPECT_FALSE(ps->isPaused());
  fx.Frame();
  EXPECT_NE(ps->particles()[0].position, where);

  // Clear removes the particles but keeps it playing; StopEmittingAndClear ends it at once.
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());
  fx.Frame(6);
  EXPECT_GT(ps->particleCount(), 0);
  ps->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_TRUE(ps->isStopped());

  // Emit works in any state.
  ps->Emit(5);
  EXPECT_EQ(ps->particleCount(), 5);
  EXPECT_FALSE(ps->isStopped());
}

TEST_F(Particles, ChildrenFollowTheirParentAndDeactivationResetsAPooledEffect) {
  ParticleSystem* parent = MakeSystem([](ParticleSystem& s) { s.emission.rateOverTime = 30.0f; });
  ParticleSystem* child = MakeSystem([](ParticleSystem& s) { s.emission.rateOverTime = 30.0f; }, parent->gameObject());
  fx.Frame(20);
  parent->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_TRUE(child->isStopped());
  parent->Play(false);
  EXPECT_FALSE(child->isPlaying());
  child->Emit(1);
  parent->Stop(false, engine::ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(parent->IsAlive(false));
  EXPECT_TRUE(parent->IsAlive(true));  // the child still has a particle

  // A pooled effect: back in the pool (inactive) it is cleared; out again it plays anew.
  GameObject* obj = parent->gameObject();
  parent->Play();
  fx.Frame(20);
  obj->SetActive(false);
  EXPECT_TRUE(parent->isStopped());
  EXPECT_TRUE(child->isStopped());
  obj->SetActive(true);
  EXPECT_TRUE(parent->isPlaying());
  EXPECT_TRUE(child->isPlaying());
  EXPECT_EQ(parent->particleCount(), 0);
  fx.Frame(20);
  EXPECT_GT(child->particleCount(), 0);
}

// ---------------------------------------------------------------------------------------- pool

TEST_F(Particles, ThePoolHoldsMaxParticlesAndNeverGrows) {
  ParticleSystem* ps = MakeSystem([](ParticleSystem& s) {
    s.main.maxParticles = 40;
    s.main.duration = 0.2f;
    s.main.startLifetime = 0.3f;
    s.emission.rateOverTime = 50.0f;
    s.emission.AddBurst({.time = 0.0f, .count = 100});
  });
  fx.Frame();
  EXPECT_EQ(ps->particleCount(), 40);  // the burst is cut at the limit
  EXPECT_EQ(ps->capacity(), 40u);
  const ParticleSystem::Particle* buffer = ps->particles().data();
  int most = 0;
  int fewest = 40;
  for (int i = 0; i < 600; ++i) {  // ten seconds: fifty cycles of bursts, deaths and rebirths
    fx.Frame();
    most = std::max(most, ps->particleCount());
    fewest = std::min(fewest, ps->particleCount());
    ASSERT_EQ(ps->capacity(), 40u);
    ASSERT_EQ(ps->particles().data(), buffer);
  }
  EXPECT_EQ(most, 40);
  EXPECT_LT(fewest, 40);

  // A lower limit at run time drops the surplus at the next step and keeps the buffer.
  ps->main.maxParticles = 10;
  fx.Frame();
  EXPECT_LE(ps->particleCount(), 10);
  EXPECT_EQ(ps->particles().data(), buffer);
}

// ------------------------------------------------------------------------------------- drawing

// The canvas is 640 x 1136 units on 450 x 800 pixels: particle sizes are canvas units.
TEST_F(Particles, DrawsEachParticleAsAQuadInCanvasUnits) {
  ParticleSystem* ps = MakeSystem(
      [](ParticleSystem& s) {
        s.main.startSpeed = 0.0f;
        s.main.startSize = 40.0f;
        s.main.startColor = Color(1, 0, 0, 1);
        s.emission.AddBurst({.time = 0.0f, .count = 1});
      },
      nullptr, {100.0f, 200.0f});
  fx.Frame(2);
  ASSERT_EQ(ps->particleCount(), 1);
  ExpectPixel(At({100.0f, 200.0f}), 255, 0, 0);
  ExpectPixel(At({117.0f, 183.0f}), 255, 0, 0);  // inside the 40-unit square
  ExpectPixel(At({123.0f, 200.0f}), 0, 0, 0);    // outside it
  ExpectPixel(At({100.0f, 177.0f}), 0, 0, 0);

  // Particles live in the object's frame: they move with it.
  ps->transform().localPosition = {-100.0f, 200.0f, 0.0f};
  fx.Frame();
  ExpectPixel(At({-100.0f, 200.0f}), 255, 0, 0);
  ExpectPixel(At({100.0f, 200.0f}), 0, 0, 0);

  // The start colour can change at any time: particles born later take it.
  ps->main.startColor = Color(0, 0, 1, 1);
  ps->Clear();
  ps->Emit(1);
  fx.Frame();
  ExpectPixel(At({-100.0f, 200.0f}), 0, 0, 255);

  // The object's scale scales the quads; its colour tints them.
  ps->transform().localScale = {2.0f, 2.0f, 1.0f};
  ps->SetColor(Color(1, 1, 1, 0.5f));
  fx.Frame();
  ExpectPixel(At({-100.0f + 35.0f, 200.0f}), 0, 0, 128);
  ExpectPixel(At({-100.0f + 45.0f, 200.0f}), 0, 0, 0);
}

TEST_F(Particles, ColourAndSizeFollowTheirCurvesOverLife) {
  ParticleSystem* ps = MakeSystem([](ParticleSystem& s) {
    s.main.startSpeed = 0.0f;
    s.main.startSize = 60.0f;
    s.main.startLifetime = 1.0f;
    s.main.startColor = Color(1, 1, 1, 1);
    s.colorOverLifetime = {true, engine::Gradient{{0.0f, Color(1, 0, 0, 1)}, {1.0f, Color(0, 0, 1, 1)}}};
    s.sizeOverLifetime = {true, engine::Curve{{0.0f, 1.0f}, {1.0f, 0.0f}}};
    s.emission.AddBurst({.time = 0.0f, .count = 1});
  });
  fx.Frame(30);  // half its life: half red, half blue, half the size
  ASSERT_EQ(ps->particleCount(), 1);
  const auto& p = ps->particles()[0];
  EXPECT_NEAR(ps->CurrentSize(p), 30.0f, 0.6f);
  ExpectPixel(At({0.0f, 0.0f}), 128, 0, 128);
  ExpectPixel(At({12.0f, 0.0f}), 128, 0, 128);
  ExpectPixel(At({19.0f, 0.0f}), 0, 0, 0);
}

TEST_F(Particles, DrawsInTheCanvasOrderOfItsObject) {
  fx.MakeImage(canvas->gameObject(), {200.0f, 200.0f}, Color(0, 1, 0, 1));  // below: drawn first
  ParticleSystem* ps = MakeSystem([](ParticleSystem& s) {
    s.main.startSpeed = 0.0f;
    s.main.startSize = 100.0f;
    s.main.startColor = Color(1, 0, 0, 1);
    s.emission.AddBurst({.time = 0.0f, .count = 1});
  });
  fx.MakeImage(canvas->gameObject(), {40.0f, 40.0f}, Color(1, 1, 1, 1));  // above: drawn last
  fx.Frame(2);
  ExpectPixel(At({0.0f, 0.0f}), 255, 255, 255);
  ExpectPixel(At({40.0f, 0.0f}), 255, 0, 0);
  ExpectPixel(At({80.0f, 0.0f}), 0, 255, 0);

  // Additive particles add to what lies below.
  ps->blend = engine::MeshBlend::Additive;
  fx.Frame();
  ExpectPixel(At({40.0f, 0.0f}), 255, 255, 0);

  // A textured particle samples its sprite: the left half of this one is clear.
  std::vector<std::uint8_t> rgba(4 * 4 * 4, 0);
  for (std::size_t pixel = 0; pixel < 16; ++pixel) {
    if (pixel % 4 < 2) continue;
    rgba[pixel * 4] = 255;      // red
    rgba[pixel * 4 + 3] = 255;  // opaque
  }
  ps->blend = engine::MeshBlend::Alpha;
  ps->texture = engine::Sprite::FromPixels(4, 4, std::move(rgba), "half");
  ps->main.startColor = Color(1, 1, 1, 1);
  fx.Frame();
  ExpectPixel(At({-40.0f, 0.0f}), 0, 255, 0);
  ExpectPixel(At({40.0f, 0.0f}), 255, 0, 0);
}

// ---------------------------------------------------------------------------------- templates

TEST_F(Particles, ACopyOfATemplateKeepsEverySettingAndStartsAfresh) {
  std::shared_ptr<GameObject> effect = engine::CreateTemplate("Effect");
  GameObject* holder = engine::CreateObject("Particle", effect.get());
  auto* original = holder->AddComponent<ParticleSystem>();
  original->main.duration = 0.3f;
  original->main.loop = false;
  original->main.startLifetime = {0.4f, 0.6f};
  original->main.startSpeed = 0.0f;
  original->main.startSize = 30.0f;
  original->main.gravity = 250.0f;
  original->main.maxParticles = 12;
  original->main.randomSeed = 99;
  original->shape = {45.0f, 20.0f, 5.0f};
  original->emission.rateOverTime = 0.0f;
  original->emission.AddBurst({.time = 0.0f, .count = 12});
  original->colorOverLifetime = {true, engine::Gradient{{0.0f, Color(1, 1, 1, 1)}, {1.0f, Color(1, 1, 1, 0)}}};
  original->sizeOverLifetime = {true, engine::Curve{{0.0f, 1.0f}, {0.5f, 2.0f}}};
  original->blend = engine::MeshBlend::Additive;
  // Set on the template just before each copy, as a merge tints its burst.
  original->main.startColor = Color(0, 1, 0, 1);

  fx.Frame(3);
  EXPECT_TRUE(original->isStopped());  // a template never runs

  GameObject* copyObj = engine::Instantiate(*effect, canvas->gameObject());
  auto* copy = copyObj->GetChild(0)->GetComponent<ParticleSystem>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->main.duration, 0.3f);
  EXPECT_FALSE(copy->main.loop);
  EXPECT_EQ(copy->main.startLifetime.min, 0.4f);
  EXPECT_EQ(copy->main.startLifetime.max, 0.6f);
  EXPECT_EQ(copy->main.startColor, Color(0, 1, 0, 1));
  EXPECT_EQ(copy->main.gravity, 250.0f);
  EXPECT_EQ(copy->main.maxParticles, 12);
  EXPECT_EQ(copy->shape.direction, 45.0f);
  EXPECT_EQ(copy->shape.radius, 5.0f);
  ASSERT_EQ(copy->emission.bursts().size(), 1u);
  EXPECT_EQ(copy->emission.bursts()[0].count, 12);
  EXPECT_EQ(copy->colorOverLifetime.color.size(), 2u);
  EXPECT_EQ(copy->sizeOverLifetime.size.Evaluate(0.25f, 0.0f), 1.5f);
  EXPECT_EQ(copy->blend, engine::MeshBlend::Additive);
  EXPECT_TRUE(copy->isPlaying());  // playOnAwake

  fx.Frame();
  EXPECT_EQ(copy->particleCount(), 12);
  ExpectPixel(At({0.0f, 0.0f}), 0, 255, 0);

  // A copy of a running scene system starts with no particles; the same seed repeats its burst.
  GameObject* second = engine::Instantiate(*copyObj, canvas->gameObject());
  auto* again = second->GetChild(0)->GetComponent<ParticleSystem>();
  EXPECT_EQ(again->particleCount(), 0);
  const Vec2 firstAt = copy->particles()[0].position;
  fx.Frame();
  ASSERT_EQ(again->particleCount(), 12);
  EXPECT_EQ(again->particles()[0].position, firstAt);

  // The copies end by themselves: a non-looping burst whose particles all died.
  fx.Frame(40);
  EXPECT_TRUE(copy->isStopped());
  EXPECT_TRUE(again->isStopped());
}

TEST_F(Particles, CurvesKeepTheirKeysSortedAndBounded) {
  engine::Curve curve{{1.0f, 4.0f}, {0.0f, 0.0f}, {0.5f, 1.0f}};
  EXPECT_EQ(curve.Evaluate(-1.0f, 9.0f), 0.0f);
  EXPECT_EQ(curve.Evaluate(0.25f, 9.0f), 0.5f);
  EXPECT_EQ(curve.Evaluate(0.75f, 9.0f), 2.5f);
  EXPECT_EQ(curve.Evaluate(2.0f, 9.0f), 4.0f);
  EXPECT_EQ(engine::Curve{}.Evaluate(0.5f, 9.0f), 9.0f);
  for (std::size_t i = curve.size(); i < engine::Curve::kMaxKeys; ++i) EXPECT_TRUE(curve.AddKey(0.9f, 3.0f));
  EXPECT_FALSE(curve.AddKey(0.1f, 3.0f));
  EXPECT_EQ(curve.size(), engine::Curve::kMaxKeys);

  ParticleSystem::EmissionModule emission;
  for (std::size_t i = 0; i < ParticleSystem::kMaxBursts; ++i) EXPECT_TRUE(emission.AddBurst({}));
  EXPECT_FALSE(emission.AddBurst({}));
}

}  // namespace
