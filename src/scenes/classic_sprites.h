// scenes/classic_sprites: the pictures of the classic scene, drawn in memory (antialiased).
//
//   RoundedRectSprite(w, h, radius)     white rounded rectangle of w x h pixels: tiles, cells, board,
//                                       boxes and buttons (tinted by their Image colour)
//   SwitchSprite(on)                    an on/off switch: a green pill with the knob at the right,
//                                       or a grey one with the knob at the left
//   StarsSprite(colour)                 three five-pointed stars in a row (the game-over rating)
//   BoardSprite(board)                  the board with its empty cells in one picture (one draw
//                                       instead of seventeen)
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

struct BoardLook {
  int size = 0;             // pixels, square
  float radius = 0.0f;      // of the board's corners
  engine::Color colour;
  int cell = 0;             // cell size, pixels
  int gap = 0;              // between cells and at the edges, pixels
  float cellRadius = 0.0f;
  engine::Color cellColour;
  int columns = 4;
};
std::shared_ptr<engine::Sprite> BoardSprite(const BoardLook& board);

}  // namespace scenes
