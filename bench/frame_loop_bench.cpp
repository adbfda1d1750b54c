// One headless frame of the engine's frame loop: 1,000 objects with a script each and 1,000
// running tweens, with and without a canvas of images and texts on top, the canvas drawn every
// frame (as a window draws it) or only when read (as headless runs draw).
//
//   frame_loop_bench                       all variants
//   frame_loop_bench --benchmark_filter=Ui
#include <benchmark/benchmark.h>

#include <string>

#include "bench_engine.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

constexpr int kParents = 100;
constexpr int kChildrenPerParent = 10;  // 1,000 scripted, tweened objects

// A typical small script: reads the clock and turns its object a little every frame.
class Spinner : public engine::Behaviour<Spinner> {
 public:
  float speed = 90.0f;
  void Update() override { transform().localEulerAngles.z += speed * engine::Time::deltaTime(); }
};

// Rewrites one label per frame, like a score counter, so the text path lays out and rasterises.
class Counter : public engine::Behaviour<Counter> {
 public:
  engine::Text* label = nullptr;
  int value = 0;
  void Update() override {
    if (label) label->SetText("<b>Score</b> <color=#FFD700>" + std::to_string(++value) + "</color>");
  }
};

// The benchmark's scene on a headless engine.
class BenchWorld {
 public:
  BenchWorld(bool withUi, bool drawn) : engine_("frame", 450, 800, false) {
    engine_.engine().renderer().SetDrawEveryFrame(drawn);
    BuildObjects();
    if (withUi) BuildCanvas();
    // Let every Start run and the tweens begin before measuring.
    engine_.runtime().RunFrames(3);
  }

  engine::Runtime& runtime() { return engine_.runtime(); }

 private:
  void BuildObjects() {
    for (int p = 0; p < kParents; ++p) {
      engine::GameObject* parent = engine::CreateObject("Row" + std::to_string(p));
      parent->transform.localPosition = {0.0f, static_cast<float>(p), 0.0f};
      for (int c = 0; c < kChildrenPerParent; ++c) {
        engine::GameObject* obj = engine::CreateObject("Brick" + std::to_string(c), parent);
        obj->AddComponent<Spinner>()->speed = 30.0f + static_cast<float>(c);
        // Endless yoyo so every tween is still running whenever the frame is measured.
        engine::DOLocalMoveX(obj, 100.0f + static_cast<float>(c), 0.5f + 0.01f * static_cast<float>(p))
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetEase(engine::Ease::InOutQuad);
      }
    }
  }

  // A shooter-sized canvas: a background, 100 tiles and 20 labels, one of them changing.
  void BuildCanvas() {
    engine::GameObject* root = engine::CreateObject("Canvas");
    root->AddComponent<engine::Canvas>();
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {640.0f, 1136.0f};
    scaler->matchWidthOrHeight = 0.0f;

    engine::GameObject* bg = engine::CreateObject("Background", root);
    bg->transform.sizeDelta = {640.0f, 1136.0f};
    bg->AddComponent<engine::Image>()->SetColor({0.1f, 0.1f, 0.2f, 1.0f});

    for (int i = 0; i < 100; ++i) {
      engine::GameObject* tile = engine::CreateObject("Tile" + std::to_string(i), root);
      tile->transform.sizeDelta = {100.0f, 100.0f};
      tile->transform.localPosition = {-250.0f + 110.0f * static_cast<float>(i % 5),
                                       400.0f - 40.0f * static_cast<float>(i / 5), 0.0f};
      auto* image = tile->AddComponent<engine::Image>();
      image->SetColor({0.2f + 0.008f * static_cast<float>(i), 0.5f, 0.8f, 1.0f});
      if (i % 10 == 0) {
        image->fillMethod = engine::FillMethod::Radial360;
        image->SetFillAmount(0.6f);
      }
    }
    for (int i = 0; i < 20; ++i) {
      engine::GameObject* labelObj = engine::CreateObject("Label" + std::to_string(i), root);
      labelObj->transform.sizeDelta = {300.0f, 50.0f};
      labelObj->transform.localPosition = {0.0f, -100.0f - 40.0f * static_cast<float>(i), 0.0f};
      auto* text = labelObj->AddComponent<engine::Text>();
      text->fontSize = 32;
      text->alignment = engine::TextAnchor::MiddleCenter;
      text->SetText("Label " + std::to_string(i));
      if (i == 0) labelObj->AddComponent<Counter>()->label = text;
    }
  }

  bench::BenchEngine engine_;
};

void RunFrames(benchmark::State& state, bool withUi, bool drawn = false) {
  BenchWorld world(withUi, drawn);
  for (auto _ : state) world.runtime().Step();
  state.counters["tweens"] = static_cast<double>(engine::DOTween::TotalPlayingTweens());
  state.SetItemsProcessed(state.iterations());
}

// Objects, scripts, tweens and the (empty) headless draw.
void BM_HeadlessFrame(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

// The same plus a canvas with 121 images and 20 texts, one text changing every frame; drawn
// every frame, and only when read (never, here).
void BM_HeadlessFrameWithUi(benchmark::State& state) { RunFrames(state, true, true); }
BENCHMARK(BM_HeadlessFrameWithUi)->Unit(benchmark::kMicrosecond);
void BM_HeadlessFrameWithUiUnread(benchmark::State& state) { RunFrames(state, true, false); }
BENCHMARK(BM_HeadlessFrameWithUiUnread)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
