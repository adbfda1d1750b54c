// The loader scene "Kestrel/Scene/loader", the game's first scene: the title over the default
// skin's background and the start button (Gamestar). The launch objects (configuration manager
// with its loading cover, red-envelope canvas) are added by scenes::Start.
//
//   scenes::kLoaderScene          "Kestrel/Scene/loader"
//   scenes::BuildLoaderScene()
#pragma once

#include "core/scene_paths.h"

namespace scenes {

inline constexpr const char* kLoaderScene = kLoaderScenePath;

void BuildLoaderScene();

}  // namespace scenes
