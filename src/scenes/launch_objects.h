// scenes/launch_objects: the objects the first scene starts the game with, kept across scenes.
//
//   scenes::BuildLaunchObjects()   once per process: "RedCanvas" (scenes/red_canvas), then the
//                                  configuration object: a top canvas whose full-screen cover
//                                  ("LOAD") stays up until the configuration arrives
#pragma once

namespace scenes {

void BuildLaunchObjects();

}  // namespace scenes
