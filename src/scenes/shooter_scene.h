// The shooter scene "Kestrel/Scene/main": the board (five columns, the descending root with the
// brick container, the preview, the end line, score labels, start prompt, speed-up notice),
// the feedback managers, the tutorial hand, the achievement message and the scene's starter.
//
//   scenes::kShooterScene                 "Kestrel/Scene/main"
//   scenes::BuildShooterScene()           builds every object of the scene
//   scenes::ShooterValueList()            weights of the next-brick draw set on the player data
//   scenes::kBoardTopY                    canvas y of the board's top (the root's parent)
#pragma once

#include <vector>

#include "core/scene_paths.h"
#include "core/value_per.h"

namespace scenes {

inline constexpr const char* kShooterScene = kShooterScenePath;
inline constexpr float kBoardTopY = 400.0f;

std::vector<ValuePer> ShooterValueList();
void BuildShooterScene();

}  // namespace scenes
