// The classic 2048 scene "2048/Scenes/MainScene": the board (16 cells, the tile template and the
// tile parent under "MainPanel/GameFieldParent"), the header with the score boxes and the
// buttons, the settings panel with the music and sound switches, the game-over panel with its
// stars, the pause panel, the tile styles and canvas fitting (TileStyleHolder), the input
// managers, the score keeper and the legacy kit's sound manager with the scene's clips.
//
//   scenes::kClassicScene          "2048/Scenes/MainScene"
//   scenes::BuildClassicScene()    builds every object of the scene
//   scenes::ClassicTileStyles()    the style table: one colour per number from 2 to 131072
//   scenes::kClassicSfx, kClassicMusic   the clip names the scene's sound manager holds
//                                  (assets/Audio/<name>.wav, made by tools/sounds/make_sounds.py)
// Entering from another scene is a plain engine::SceneManager::LoadScene(kClassicScene): the
// scene's controller hides the launch cover (GameConfigManager::onEnterReal2048) at its start.
#pragma once

#include <array>
#include <vector>

#include "classic/tile_style_holder.h"
#include "scenes/game_config_manager.h"

namespace scenes {

inline constexpr const char* kClassicScene = NewLogic::Config::GameConfigManager::kClassicSceneName;
inline constexpr std::array<const char*, 3> kClassicSfx{"Move-Success", "button", "GameOver"};
inline constexpr std::array<const char*, 1> kClassicMusic{"bg3"};

std::vector<TileStyle> ClassicTileStyles();
void BuildClassicScene();

}  // namespace scenes
