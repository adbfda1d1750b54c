/*
 * Keeps one map from scene path to builder function, and uses it to register scenes, to test a
 * path and to list the known ones. RegisterAll has to run before Start, because Start asks the
 * scene manager to load by path.
 */
#include "scenes/scene_registry.h"

#include <map>

#include "engine/core/runtime.h"
#include "i18n/localization_templates.h"
#include "scenes/classic_scene.h"
#include "reward/net/error_report.h"
#include "scenes/demo_scene.h"
#include "scenes/game_config_manager.h"
#include "scenes/launch_objects.h"
#include "scenes/loader_scene.h"
#include "scenes/shooter_scene.h"
#include "tracking/tovar_data_tracker.h"

namespace scenes {
namespace {

const std::map<std::string, void (*)()>& Builders() {
  static const std::map<std::string, void (*)()> builders = {
      {kDemoScene, &BuildDemoScene},
      {kLoaderScene, &BuildLoaderScene},
      {kShooterScene, &BuildShooterScene},
      {kClassicScene, &BuildClassicScene},
  };
  return builders;
}

}  // namespace

void RegisterAll() {
  RegisterLocalizationTemplates();
  for (const auto& [path, build] : Builders()) engine::SceneManager::Register(path, build);
}

std::string DefaultScene() { return kLoaderScene; }

bool Exists(const std::string& path) { return Builders().count(path) > 0; }

std::string KnownScenes() {
  std::string out;
  // The separator goes in front of each path but the first, so two paths a and b give "a, b" in
  // the map's sorted order.
  for (const auto& [path, build] : Builders()) out += (out.empty() ? "" : ", ") + path;
  return out;
}

void Start(const std::string& path) {
  TovarGames::Net::ErrorReport::DoSomething();
  TovarGames::Tracking::TovarDataTracker::DoSomething();
  engine::SceneManager::LoadSceneNow(path);
  // Launch objects are added after the scene has loaded. The demo scene is left out and runs
  // without them.
  if (path == kLoaderScene || path == kShooterScene || path == kClassicScene) BuildLaunchObjects();
}

bool CheckStartup() { return NewLogic::Config::GameConfigManager::CheckAppConfig(); }

}  // namespace scenes
