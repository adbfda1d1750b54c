// engine/ui/ui_objects: builders for UI made in code (the engine's own dialogs and overlays).
//
//   engine::UI::MakeOverlayCanvas(name, sortOrder)   a root canvas above the game (640 x 1136
//                                     reference, matching width and height equally) that
//                                     survives scene loads
//   engine::UI::MakeBox(name, parent, size, position, colour)        an object with a plain Image
//   engine::UI::MakeLabel(name, parent, size, position, fontSize, text)   a centred Text that
//                                     lets the pointer through
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Text;

namespace UI {

constexpr Vec2 kOverlayReference{640.0f, 1136.0f};

GameObject* MakeOverlayCanvas(const std::string& name, int sortOrder);
GameObject* MakeBox(const std::string& name, GameObject* parent, Vec2 size, Vec3 position, Color colour);
Text* MakeLabel(const std::string& name, GameObject* parent, Vec2 size, Vec3 position, int fontSize, std::string text);

}  // namespace UI
}  // namespace engine
