// scenes/classic_sprites: the pictures of the classic scene, drawn in memory (antialiased).
//
//   RoundedRectSprite(w, h, radius)     white rounded rectangle of w x h pixels: tiles, cells, board,
//                                       boxes and buttons (tinted by their Image colour)
//   SwitchSprite(on)                    an on/off switch: a green pill with the knob at the right,
//                                       or a grey one with the knob at the left
//   StarsSprite(colour)                 three five-pointed stars in a row (the game-over rating)
#pragma once

#include <memory>

#include "engine/core/math.h"

namespace engine {
class Sprite;
}

namespace scenes {

inline constexpr int kSwitchWidth = 104;
inline constexpr int kSwitchHeight = 56;
inline constexpr int kStarsWidth = 300;
inline constexpr int kStarsHeight = 96;

std::shared_ptr<engine::Sprite> RoundedRectSprite(int width, int height, float radius);
std::shared_ptr<engine::Sprite> SwitchSprite(bool on);
std::shared_ptr<engine::Sprite> StarsSprite(engine::Color colour);

}  // namespace scenes
