/*
 * Builds the demo canvas with fixed positions and sizes: title texts, a row of bricks, a bobbing
 * brick, a tick line and a button. The looping tween is set up here, but the tick line and the
 * button only come to life through a DemoController on an object of its own. That object is made
 * last because Bind() needs both of them.
 */
#include "scenes/demo_scene.h"

#include <string>

#include "engine/core/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "scenes/demo_controller.h"
#include "scenes/ui_builder.h"

namespace scenes {
namespace {

constexpr engine::Color kBackground{0.10f, 0.12f, 0.22f, 1.0f};
constexpr engine::Color kBrickColours[] = {
    {0.93f, 0.89f, 0.85f, 1.0f}, {0.93f, 0.88f, 0.78f, 1.0f}, {0.95f, 0.69f, 0.47f, 1.0f},
    {0.96f, 0.58f, 0.39f, 1.0f}, {0.96f, 0.49f, 0.37f, 1.0f},
};

}  // namespace

void BuildDemoScene() {
  engine::GameObject* canvas = MakeCanvas("Canvas", kCanvasSize);
  MakeImage(canvas, "Background", {0, 0, 0}, kCanvasSize, kBackground);
  MakeText(canvas, "Title", "<b>Kestrel</b>", 96, engine::Color::white(), {0, 400, 0}, {600, 130});
  MakeText(canvas, "Subtitle", "合并数字，射出方块！", 40, {1.0f, 0.85f, 0.4f, 1.0f}, {0, 300, 0}, {600, 60});
  MakeText(canvas, "Hint", "Equal numbers <color=#ffd166>merge</color> and <size=36>double</size>", 28,
           {0.8f, 0.85f, 1.0f, 1.0f}, {0, 230, 0}, {600, 50});

  // A row of bricks 2 .. 32.
  int number = 2;
  // The bricks stand 120 units apart, centred on x = 0: x runs from -240 to 240 while number
  // doubles from 2 to 32. kBrickColours needs an entry for each i.
  for (int i = 0; i < 5; ++i, number *= 2) {
    const float x = -240.0f + 120.0f * static_cast<float>(i);
    engine::Image* brick = MakeImage(canvas, "Brick" + std::to_string(number), {x, 60, 0}, {104, 104}, kBrickColours[i]);
    MakeText(brick->gameObject(), "Number", std::to_string(number), 44, {0.47f, 0.43f, 0.40f, 1.0f}, {0, 0, 0},
             {104, 104});
  }

  // The looping tween: a brick bobbing above the row.
  engine::Image* bobber = MakeImage(canvas, "Bobber", {0, -120, 0}, {120, 120}, {0.93f, 0.76f, 0.18f, 1.0f});
  MakeText(bobber->gameObject(), "Number", "2048", 36, engine::Color::white(), {0, 0, 0}, {120, 120});
  // Yoyo with -1 loops swings between the starting y of -120 and -80 without end.
  engine::DOLocalMoveY(bobber->gameObject(), -80.0f, 0.8f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);

  engine::Text* ticks = MakeText(canvas, "Ticks", "", 30, {0.7f, 0.9f, 0.7f, 1.0f}, {0, -300, 0}, {600, 50});
  engine::Button* button =
      MakeButton(canvas, "Button", "Tap me", {0, -420, 0}, {320, 100}, {0.20f, 0.55f, 0.95f, 1.0f}, nullptr);

  auto* controller = engine::CreateObject("Demo")->AddComponent<DemoController>();
  controller->Bind(button, ticks);
}

}  // namespace scenes
