// The game's scenes, by the path they are loaded with.
//
//   kLoaderScenePath     "Kestrel/Scene/loader": the first scene (configuration, start button)
//   kShooterScenePath    "Kestrel/Scene/main": the brick shooter
//   kClassicScenePath    "2048/Scenes/MainScene": classic 2048
#pragma once

inline constexpr const char* kLoaderScenePath = "Kestrel/Scene/loader";
inline constexpr const char* kShooterScenePath = "Kestrel/Scene/main";
inline constexpr const char* kClassicScenePath = "2048/Scenes/MainScene";
