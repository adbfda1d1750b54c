#include "scenes/scene_registry.h"

#include <map>

#include "config/game_config_manager.h"
#include "engine/core/runtime.h"
#include "reward/net/error_report.h"
#include "scenes/demo_scene.h"
#include "scenes/launch_objects.h"
#include "scenes/shooter_scene.h"
#include "ui/localization_templates.h"

namespace scenes {
namespace {

const std::map<std::string, void (*)()>& Builders() {
  static const std::map<std::string, void (*)()> builders = {
      {kDemoScene, &BuildDemoScene},
      {kShooterScene, &BuildShooterScene},
  };
  return builders;
}

}  // namespace

void RegisterAll() {
  RegisterLocalizationTemplates();
  for (const auto& [path, build] : Builders()) engine::SceneManager::Register(path, build);
}

std::string DefaultScene() { return kShooterScene; }

bool Exists(const std::string& path) { return Builders().count(path) > 0; }

std::string KnownScenes() {
  std::string out;
  for (const auto& [path, build] : Builders()) out += (out.empty() ? "" : ", ") + path;
  return out;
}

void Start(const std::string& path) {
  TovarGames::Net::ErrorReport::DoSomething();
  engine::SceneManager::LoadSceneNow(path);
  if (path == kShooterScene) BuildLaunchObjects();
}

bool CheckStartup() { return NewLogic::Config::GameConfigManager::CheckAppConfig(); }

}  // namespace scenes
