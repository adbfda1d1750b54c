// scenes: registers every scene builder by its path and answers the start-up questions of main().
//
//   scenes::RegisterAll()       registers the builders with engine::SceneManager
//   scenes::DefaultScene()      the scene a plain `kestrel` starts in: the loader
//   scenes::Exists(path), KnownScenes()
//   scenes::CheckStartup()      false (with the reason logged) when the game cannot start
//   scenes::Start(path)         starts the error reporter and the own event tracker and loads
//                               the first scene; the game's own scenes (the loader, and the
//                               shooter or classic when started directly) also get the launch
//                               objects (configuration, red envelopes)
#pragma once

#include <string>

namespace scenes {

void RegisterAll();
std::string DefaultScene();
bool Exists(const std::string& path);
std::string KnownScenes();
bool CheckStartup();
void Start(const std::string& path);

}  // namespace scenes
