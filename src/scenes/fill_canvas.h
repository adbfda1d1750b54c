// scenes::FillCanvas: keeps its object's rectangle as large as its root canvas, whatever the
// window's shape (backgrounds, dimming veils), so that no more than the screen is drawn.
#pragma once

#include "engine/core/object.h"

namespace scenes {

class FillCanvas : public engine::Behaviour<FillCanvas> {
 public:
  void OnEnable() override { Fit(); }
  void LateUpdate() override { Fit(); }

 private:
  void Fit();
};

}  // namespace scenes
