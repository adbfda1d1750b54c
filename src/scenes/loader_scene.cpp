#include "scenes/loader_scene.h"

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "feedback/text_tweener.h"
#include "i18n/localization.h"
#include "scenes/fill_canvas.h"
#include "scenes/gamestar.h"
#include "scenes/ui_builder.h"

namespace scenes {
namespace {

constexpr engine::Color kTitle{0.20f, 0.22f, 0.31f, 1.0f};
constexpr engine::Color kMuted{0.45f, 0.40f, 0.36f, 1.0f};

std::string L(const char* key) { return Localization::Instance()->GetLable(key); }

}  // namespace

void BuildLoaderScene() {
  engine::GameObject* canvas = MakeFitCanvas("Canvas");
  engine::Image* background = MakeSpriteImage(canvas, "Background", "bg", {0, 0, 0}, kCanvasSize);
  background->gameObject()->AddComponent<FillCanvas>();
  background->raycastTarget = false;

  // "2048" in bricks, the name, the tag line.
  static constexpr int kValues[] = {2, 0, 4, 8};
  static constexpr int kPictures[] = {2, 1024, 4, 8};
  for (int i = 0; i < 4; ++i) {
    engine::Image* brick = MakeSpriteImage(canvas, "Brick" + std::to_string(i), std::to_string(kPictures[i]),
                                           {-150.0f + 100.0f * static_cast<float>(i), 250, 0}, {96, 96});
    brick->transform().localEulerAngles.z = (i % 2 == 0 ? 6.0f : -6.0f);
    brick->raycastTarget = false;
    Bold(MakeText(brick->gameObject(), "Text", std::to_string(kValues[i]), 50, engine::Color::white(), {0, 2, 0},
                  {90, 90}));
  }
  Bold(MakeText(canvas, "Name", "KESTREL", 100, kTitle, {0, 130, 0}, {620, 130}));
  MakeText(canvas, "Tagline", L("TAGLINE"), 30, kMuted, {0, 55, 0}, {600, 44});

  // The start button, gently pulsing.
  engine::GameObject* holder = MakeRect(canvas, "Gamestar", {0, -170, 0}, {0, 0});
  auto* star = holder->AddComponent<Gamestar>();
  engine::Button* start = MakeSpriteButton(holder, "Start", "btn_primary", L("START"), {0, 0, 0}, {440, 120},
                                           [star] { star->StartGame(); });
  auto* pulse = start->gameObject()->AddComponent<TextTweener>();
  pulse->m_MinValue = 0.97f;
  pulse->m_MaxValue = 1.04f;
  pulse->m_ChangeValue = 0.004f;
  pulse->Show(-1.0f, 0.0f);
  MakeText(canvas, "Hint", L("PRESSSTART"), 24, kMuted, {0, -270, 0}, {560, 36});
  MakeKeyboardNavigator();
}

}  // namespace scenes
