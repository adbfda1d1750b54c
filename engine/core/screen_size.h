// engine/core/screen_size: the default size of the game screen.
//
//   engine::kDefaultScreenWidth, engine::kDefaultScreenHeight
//       450 x 800 pixels, portrait like the phones the game was made for: the window, or the
//       offscreen surface when headless, unless a size is given (--width / --height)
#pragma once

namespace engine {

inline constexpr int kDefaultScreenWidth = 450;
inline constexpr int kDefaultScreenHeight = 800;

}  // namespace engine
