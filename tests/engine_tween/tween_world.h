// A headless runtime with a tween manager, stepping fixed frames (0.25 s unless asked).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween.h"

namespace tween_test {

inline engine::RuntimeOptions FrameOptions(float frame) {
  engine::RuntimeOptions options;
  options.headless = true;
  options.fixedFrameTime = frame;
  options.seed = 7;
  return options;
}

struct TweenWorld {
  explicit TweenWorld(float frame = 0.25f) : runtime(FrameOptions(frame)), tweens(runtime) {}
  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime.Step();
  }
  engine::Runtime runtime;
  engine::TweenManager tweens;
};

// A component with the colour and fill accessors the UI controls have.
class Swatch : public engine::Behaviour<Swatch> {
 public:
  engine::Color color() const { return color_; }
  void SetColor(engine::Color c) { color_ = c; }
  float fillAmount() const { return fill_; }
  void SetFillAmount(float f) { fill_ = f; }

 private:
  engine::Color color_{1.0f, 0.5f, 0.25f, 1.0f};
  float fill_ = 0.0f;
};

// Records callback names in order.
struct EventLog {
  std::vector<std::string> events;
  std::function<void()> Add(std::string name) {
    return [this, name = std::move(name)] { events.push_back(name); };
  }
};

}  // namespace tween_test
