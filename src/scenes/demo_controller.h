// DemoController: counts button clicks and shows a routine's ticks in the demo scene.
#pragma once

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace scenes {

class DemoController : public engine::Behaviour<DemoController> {
 public:
  void Bind(engine::Button* button, engine::Text* ticks);
  int clicks() const { return clicks_; }
  int ticks() const { return ticks_; }

  void Start() override;

 private:
  engine::Routine Tick();
  void OnClick();

  engine::Ref<engine::Button> button_;
  engine::Ref<engine::Text> ticksText_;
  int clicks_ = 0;
  int ticks_ = 0;
};

}  // namespace scenes
