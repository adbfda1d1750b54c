// scenes/ui_builder: small helpers that assemble UI objects for the scene builders.
//
//   scenes::kCanvasSize                                       the game's reference resolution, 640 x 1136
//   scenes::MakeCanvas(name, kCanvasSize, match, sortOrder)  root canvas with a scaler
//   scenes::MakeRect(parent, name, pos, size)                 an empty UI object
//   scenes::MakeImage(parent, name, pos, size, colour[, sprite path])
//   scenes::MakeText(parent, name, text, fontSize, colour, pos, size, alignment)
//   scenes::MakeButton(parent, name, label, pos, size, colour, onClick)  image + label + button
//   scenes::MakeFitCanvas(name, sortOrder)                   a 640 x 1136 canvas shown whole in any
//                                                            window shape (the canvas grows beyond it)
//   scenes::SkinSprite(name)                                 the sprite "UI/DAY/<name>" (the default
//                                                            skin's; the game re-dresses by name), or
//                                                            nullptr when the picture is missing
//   scenes::MakeSpriteImage(parent, name, sprite, pos, size, tint)    an image of a skin sprite; a
//                                                            missing sprite leaves a plain rectangle
//   scenes::MakeSpriteButton(parent, name, sprite, label, pos, size, onClick)   a skin-sprite button
//                                                            with a bold white label (best fit)
//   scenes::MakeIconButton(parent, name, sprite, icon, pos, size, onClick)  a button with an icon
//   scenes::MakeVeil(parent, alpha)                          a dark full-screen veil that takes the taps
//   scenes::Bold(text)                                       the text in bold
//   scenes::MakeTitleBricks(parent, y, side)                 "2048" in four tilted skin bricks, row at y
//   scenes::MakeKeyboardNavigator()                          Tab / Enter focus for the scene's
//                                                            buttons, its frame on a canvas of its own
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace engine {
class Image;
class Button;
class Sprite;
}  // namespace engine

namespace scenes {

// Reference resolution of the game's canvases.
inline constexpr engine::Vec2 kCanvasSize{640.0f, 1136.0f};
// The folder of the default skin's pictures; the scene is built with them.
inline constexpr const char* kDefaultSkinFolder = "UI/DAY/";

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

engine::GameObject* MakeFitCanvas(const std::string& name, int sortOrder = 0);
std::shared_ptr<engine::Sprite> SkinSprite(const std::string& name);
engine::Image* MakeSpriteImage(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                               engine::Vec3 pos, engine::Vec2 size, engine::Color tint = engine::Color::white());
engine::Button* MakeSpriteButton(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                                 const std::string& label, engine::Vec3 pos, engine::Vec2 size,
                                 std::function<void()> onClick);
engine::Button* MakeIconButton(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                               const std::string& icon, engine::Vec3 pos, engine::Vec2 size,
                               std::function<void()> onClick);
engine::Image* MakeVeil(engine::GameObject* parent, float alpha);
engine::Text* Bold(engine::Text* text);
void MakeTitleBricks(engine::GameObject* parent, float y, float side);
void MakeKeyboardNavigator();

}  // namespace scenes
