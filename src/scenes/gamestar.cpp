/*
 * Turns a key or button press into at most one scene load, chosen by the loaded configuration.
 */
#include "scenes/gamestar.h"

#include "config/config_manager.h"
#include "config/game_config.h"
#include "core/scene_paths.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/log/log.h"

namespace scenes {

bool Gamestar::StartGame() {
  auto* loader = TovarGames::Config::ConfigManager<NewLogic::Config::GameConfig>::Instance();
  // Refuses a second press after a load was asked for, and makes sure a configuration exists
  // before GetConfig() is dereferenced below.
  if (started_ || !loader->config) return false;
  started_ = true;
  const bool classic = loader->GetConfig()->isReal2048;
  engine::SceneManager::LoadScene(classic ? kClassicScenePath : kShooterScenePath);
  return true;
}

void Gamestar::Update() {
  using engine::Input;
  using engine::Key;
  if (Input::GetKeyDown(Key::Escape)) {
    engine::Application::Quit();
    return;
  }
  if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Space)) StartGame();
}

}  // namespace scenes
