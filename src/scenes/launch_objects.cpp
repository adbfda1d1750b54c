#include "scenes/launch_objects.h"

#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "i18n/localization_lable.h"
#include "reward/red_envelope_manager.h"
#include "scenes/fill_canvas.h"
#include "scenes/game_config_manager.h"
#include "scenes/red_canvas.h"
#include "scenes/ui_builder.h"

namespace scenes {
namespace {

constexpr engine::Color kCoverColour{0.07f, 0.08f, 0.13f, 1.0f};
constexpr engine::Color kCoverText{0.85f, 0.88f, 0.95f, 1.0f};
// Above every panel of the game.
constexpr int kCoverSortOrder = 100;
constexpr float kSpinSeconds = 1.2f;  // one turn of the cover's spinner

}  // namespace

void BuildLaunchObjects() {
  // Launched once per process; later loads of the first scene find them still there.
  if (NewLogic::Config::GameConfigManager::IsInstantiated()) return;

  // The global instance manager keeps objects tagged "RedCanvas" when it starts, so this one
  // exists before the configuration object touches it.
  BuildRedCanvas();

  engine::GameObject* root = MakeFitCanvas("GameConfigManager", kCoverSortOrder);
  engine::GameObject* cover = MakeRect(root, "Mask", {0, 0, 0}, kCanvasSize);
  // The cover takes every tap while it is up.
  MakeImage(cover, "Background", {0, 0, 0}, kCanvasSize, kCoverColour)->gameObject()->AddComponent<FillCanvas>();
  engine::Image* spinner = MakeSpriteImage(cover, "Spinner", "spinner", {0, 80, 0}, {110, 110}, kCoverText);
  spinner->raycastTarget = false;
  engine::DOLocalRotate(spinner->gameObject(), {0.0f, 0.0f, -360.0f}, kSpinSeconds, engine::RotateMode::FastBeyond360)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Restart);
  engine::Text* label = Bold(MakeText(cover, "Loading", "Loading...", 40, kCoverText, {0, -40, 0}, {560, 80}));
  auto* lable = label->gameObject()->AddComponent<LocalizationLable>();
  lable->key = "LOAD";
  // Awake starts loading and shows the cover, so the cover goes in through the constructor.
  root->AddComponent<NewLogic::Config::GameConfigManager>(cover);
}

}  // namespace scenes
