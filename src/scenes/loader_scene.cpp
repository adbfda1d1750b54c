/*
 * Lays out the loader screen on a fitted canvas: the background first, then the title bricks and
 * texts, then the start button and its hint. The button hands its click to the Gamestar component
 * on its parent object, which decides whether a scene loads.
 */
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

// Looks the text up while the scene is being built; the labels are given the resulting string, not
// the key.
std::string L(const char* key) { return Localization::Instance()->GetLable(key); }

}  // namespace

void BuildLoaderScene() {
  engine::GameObject* canvas = MakeFitCanvas("Canvas");
  engine::Image* background = MakeSpriteImage(canvas, "Background", "bg", {0, 0, 0}, kCanvasSize);
  background->gameObject()->AddComponent<FillCanvas>();
  background->raycastTarget = false;

  // "2048" in bricks, the name, the tag line.
  MakeTitleBricks(canvas, 250, 96);
  Bold(MakeText(canvas, "Name", "KESTREL", 100, kTitle, {0, 130, 0}, {620, 130}));
  MakeText(canvas, "Tagline", L("TAGLINE"), 30, kMuted, {0, 55, 0}, {600, 44});

  // The start button, gently pulsing.
  engine::GameObject* holder = MakeRect(canvas, "Gamestar", {0, -170, 0}, {0, 0});
  auto* star = holder->AddComponent<Gamestar>();
  // star can be captured as a plain pointer because its component sits on holder, the button's own
  // parent.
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
