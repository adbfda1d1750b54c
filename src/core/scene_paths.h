// The game's scenes, by the path they are loaded with.
//
//   kShooterScenePath    "Kestrel/Scene/main": the brick shooter (the first scene)
//   kClassicScenePath    "2048/Scenes/MainScene": classic 2048
#pragma once

inline constexpr const char* kShooterScenePath = "Kestrel/Scene/main";
inline constexpr const char* kClassicScenePath = "2048/Scenes/MainScene";
