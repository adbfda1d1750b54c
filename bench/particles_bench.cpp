// Particle systems on a headless engine: 10 looping systems of about 50 live particles each on
// a shooter-sized canvas (gravity, a cone of directions, colour and size over life).
//
//   particles_bench                              all variants
//   particles_bench --benchmark_filter=Frame     update + draw of whole frames
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "engine/core/object.h"
#include "engine/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

namespace {

constexpr int kSystems = 10;
constexpr float kRate = 50.0f;  // per second, with one-second lives: about 50 live particles each

// A 16 x 16 dot whose alpha falls off from the centre, as a merge spark would use.
std::shared_ptr<engine::Sprite> Dot() {
  constexpr int kSize = 16;
  std::vector<std::uint8_t> rgba(kSize * kSize * 4, 255);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / kSize - 0.5f;
      const float dy = (static_cast<float>(y) + 0.5f) / kSize - 0.5f;
      const float fall = engine::Mathf::Clamp01(1.0f - 2.0f * std::sqrt(dx * dx + dy * dy));
      rgba[static_cast<std::size_t>((y * kSize + x) * 4 + 3)] = static_cast<std::uint8_t>(fall * 255.0f);
    }
  return engine::Sprite::FromPixels(kSize, kSize, std::move(rgba), "dot");
}

class ParticleWorld {
 public:
  ParticleWorld(bool textured, int systems) : engine_("particles", 450, 800, true) {
    engine::GameObject* root = engine::CreateObject("Canvas");
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasScaler>()->referenceResolution = {640.0f, 1136.0f};
    engine::GameObject* bg = engine::CreateObject("Background", root);
    bg->transform.sizeDelta = {640.0f, 1136.0f};
    bg->AddComponent<engine::Image>()->SetColor({0.1f, 0.1f, 0.2f, 1.0f});
    std::shared_ptr<engine::Sprite> dot = textured ? Dot() : nullptr;
    for (int i = 0; i < systems; ++i) {
      engine::GameObject* obj = engine::CreateObject("Effect" + std::to_string(i), root);
      obj->transform.localPosition = {-240.0f + 120.0f * static_cast<float>(i % 5),
                                      300.0f - 400.0f * static_cast<float>(i / 5), 0.0f};
      auto* ps = obj->AddComponent<engine::ParticleSystem>();
      ps->main.startLifetime = {0.8f, 1.2f};
      ps->main.startSpeed = {120.0f, 260.0f};
      ps->main.startSize = {10.0f, 22.0f};
      ps->main.startColor = {0.4f, 0.9f, 0.3f, 1.0f};
      ps->main.gravity = 300.0f;
      ps->main.maxParticles = 80;
      ps->shape.spread = 90.0f;
      ps->emission.rateOverTime = kRate;
      ps->colorOverLifetime = {true, engine::Gradient{{0.0f, engine::Color::white()}, {1.0f, engine::Color(1, 1, 1, 0)}}};
      ps->sizeOverLifetime = {true, engine::Curve{{0.0f, 1.0f}, {1.0f, 0.3f}}};
      ps->texture = dot;
      systems_.push_back(ps);
    }
    // Two seconds: every system at its steady count.
    engine_.runtime().RunFrames(120);
  }

  engine::Runtime& runtime() { return engine_.runtime(); }
  const std::vector<engine::ParticleSystem*>& systems() const { return systems_; }
  int live() const {
    int n = 0;
    for (const auto* ps : systems_) n += ps->particleCount();
    return n;
  }

 private:
  bench::BenchEngine engine_;
  std::vector<engine::ParticleSystem*> systems_;
};

// A whole frame; reading a pixel makes sure the frame was drawn.
void RunFrames(benchmark::State& state, bool textured, int systems) {
  ParticleWorld world(textured, systems);
  engine::Renderer* renderer = engine::Renderer::Current();
  for (auto _ : state) {
    world.runtime().Step();
    benchmark::DoNotOptimize(renderer->ReadPixel(225, 400));
  }
  state.counters["particles"] = world.live();
  state.SetItemsProcessed(state.iterations());
}

// The same frame without the particle systems: what the particles add is the difference.
void BM_CanvasFrameWithoutParticles(benchmark::State& state) { RunFrames(state, false, 0); }
BENCHMARK(BM_CanvasFrameWithoutParticles)->Unit(benchmark::kMicrosecond);

void BM_ParticleFrame(benchmark::State& state) { RunFrames(state, false, kSystems); }
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMicrosecond);

void BM_ParticleFrameTextured(benchmark::State& state) { RunFrames(state, true, kSystems); }
BENCHMARK(BM_ParticleFrameTextured)->Unit(benchmark::kMicrosecond);

// The simulation alone: one 30 fps step of every system.
void BM_ParticleSimulate(benchmark::State& state) {
  ParticleWorld world(false, kSystems);
  for (auto _ : state)
    for (engine::ParticleSystem* ps : world.systems()) ps->Simulate(1.0f / 30.0f);
  state.counters["particles"] = world.live();
  state.SetItemsProcessed(state.iterations() * kSystems);
}
BENCHMARK(BM_ParticleSimulate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
