// The demo scene: texts in Latin and Chinese, images, a looping tween, a routine and a button.
#pragma once

namespace scenes {

inline constexpr const char* kDemoScene = "Demo";
void BuildDemoScene();

}  // namespace scenes
