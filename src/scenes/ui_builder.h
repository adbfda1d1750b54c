// scenes/ui_builder: small helpers that assemble UI objects for the scene builders.
//
//   scenes::kCanvasSize                                       the game's reference resolution, 640 x 1136
//   scenes::MakeCanvas(name, kCanvasSize, match, sortOrder)  root canvas with a scaler
//   scenes::MakeRect(parent, name, pos, size)                 an empty UI object
//   scenes::MakeImage(parent, name, pos, size, colour[, sprite path])
//   scenes::MakeText(parent, name, text, fontSize, colour, pos, size, alignment)
//   scenes::MakeButton(parent, name, label, pos, size, colour, onClick)  image + label + button
#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace engine {
class Image;
class Button;
}  // namespace engine

namespace scenes {

// Reference resolution of the game's canvases.
inline constexpr engine::Vec2 kCanvasSize{640.0f, 1136.0f};

engine::GameObject* MakeCanvas(const std::string& name, engine::Vec2 reference, float matchWidthOrHeight = 0.5f,
                               int sortOrder = 0);
engine::GameObject* MakeRect(engine::GameObject* parent, const std::string& name, engine::Vec3 pos, engine::Vec2 size);
engine::Image* MakeImage(engine::GameObject* parent, const std::string& name, engine::Vec3 pos, engine::Vec2 size,
                         engine::Color colour, const std::string& spritePath = "");
engine::Text* MakeText(engine::GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                       engine::Color colour, engine::Vec3 pos, engine::Vec2 size,
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, const std::string& label,
                           engine::Vec3 pos, engine::Vec2 size, engine::Color colour, std::function<void()> onClick);

}  // namespace scenes
