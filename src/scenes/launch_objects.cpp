#include "scenes/launch_objects.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "i18n/localization_lable.h"
#include "reward/red_envelope_manager.h"
#include "scenes/game_config_manager.h"
#include "scenes/red_canvas.h"
#include "scenes/ui_builder.h"

namespace scenes {
namespace {

constexpr engine::Color kCoverColour{0.07f, 0.08f, 0.13f, 1.0f};
constexpr engine::Color kCoverText{0.85f, 0.88f, 0.95f, 1.0f};
// Above every panel of the game.
constexpr int kCoverSortOrder = 100;

}  // namespace

void BuildLaunchObjects() {
  // Launched once per process; later loads of the first scene find them still there.
  if (NewLogic::Config::GameConfigManager::IsInstantiated()) return;

  // The global instance manager keeps objects tagged "RedCanvas" when it starts, so this one
  // exists before the configuration object touches it.
  BuildRedCanvas();

  engine::GameObject* root = MakeCanvas("GameConfigManager", kCanvasSize, 0.5f, kCoverSortOrder);
  engine::GameObject* cover = MakeRect(root, "Mask", {0, 0, 0}, kCanvasSize);
  MakeImage(cover, "Background", {0, 0, 0}, kCanvasSize, kCoverColour);
  engine::Text* label = MakeText(cover, "Loading", "Loading...", 44, kCoverText, {0, 0, 0}, {560, 120});
  auto* lable = label->gameObject()->AddComponent<LocalizationLable>();
  lable->key = "LOAD";
  // Awake starts loading and shows the cover, so the cover goes in through the constructor.
  root->AddComponent<NewLogic::Config::GameConfigManager>(cover);
}

}  // namespace scenes
