/*
 * Keeps two independent counters: clicks_ grows with the button's events, ticks_ with a coroutine
 * begun in Start(), and each is written to its own text.
 */
#include "scenes/demo_controller.h"

#include <string>

#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace scenes {

void DemoController::Bind(engine::Button* button, engine::Text* ticks) {
  button_ = button;
  ticksText_ = ticks;
  button->onClick.AddListener([this] { OnClick(); });
}

void DemoController::Start() { StartCoroutine("Tick", Tick()); }

engine::Routine DemoController::Tick() {
  // The first pass shows 0 s at once; the reference is fetched anew on each pass because the text
  // may be gone by then.
  while (true) {
    if (engine::Text* text = ticksText_.get()) text->SetText("Routine: " + std::to_string(ticks_) + " s");
    co_await engine::Seconds(1.0f);
    ++ticks_;
  }
}

void DemoController::OnClick() {
  ++clicks_;
  engine::Button* button = button_.get();
  if (!button) return;
  if (auto* label = button->gameObject()->GetComponentInChildren<engine::Text>()) {
    label->SetText("Clicked " + std::to_string(clicks_) + (clicks_ == 1 ? " time" : " times"));
  }
  // Quick clicks overlap: a punch still running is ended and the scale reset, so the new punch
  // starts from size one.
  engine::DOTween::Kill(button->gameObject(), true);
  button->transform().localScale = engine::Vec3::one();
  engine::DOPunchScale(button->gameObject(), {0.15f, 0.15f, 0}, 0.3f);
}

}  // namespace scenes
