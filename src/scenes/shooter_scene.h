// The shooter scene "Kestrel/Scene/main": the board (five columns, the descending root with the
// brick container, the preview, the end line, score labels, start prompt, speed-up notice),
// the feedback managers, the tutorial hand, the achievement message and the scene's starter.
//
//   scenes::kShooterScene                 "Kestrel/Scene/main"
//   scenes::BuildShooterScene()           builds every object of the scene
//   scenes::ShooterValueList()            weights of the next-brick draw set on the player data
//   scenes::kBoardTopY                    canvas y of the board's top (the root's parent)
//   scenes::kShooterMaxValue, kShooterMaxValueScore   the board's m_MaxValue, m_MaxValueScore
#pragma once

#include <vector>

#include "core/value_per.h"

namespace scenes {

inline constexpr const char* kShooterScene = "Kestrel/Scene/main";
inline constexpr float kBoardTopY = 400.0f;
// Numbers up to 8192 are bricks; forming anything larger clears the board.
inline constexpr int kShooterMaxValue = 8192;
inline constexpr int kShooterMaxValueScore = 16384;

std::vector<ValuePer> ShooterValueList();
void BuildShooterScene();

}  // namespace scenes
