// engine/render/sdl_util: small SDL helpers shared by the renderer's files. Internal.
//
//   WrapRGBA(pixels, w, h)           SDL surface over tightly packed RGBA bytes (no copy)
//   SurfacePtr                       an owned SDL surface
//   kFramePixelFormat                the layout of offscreen frames, text pictures and sprites,
//                                    so their blits need no conversion
//   DestroyTexturesIf(entries, drop) destroys and erases the map entries drop() picks
//   ChannelByte(f)                   a colour channel 0..1 as a byte, rounded to nearest (half
//                                    up, as std::lround; out of range and NaN clamped)
//   ArgbOf(colour)                   the colour as an ARGB8888 pixel (kFramePixelFormat)
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

namespace engine::render_detail {

constexpr Uint32 kFramePixelFormat = SDL_PIXELFORMAT_ARGB8888;

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// std::lround(clamp(f, 0, 1) * 255) without the library call (drawing converts every vertex's
// colour): x - trunc(x) is exact for 0 <= x <= 255.
inline Uint8 ChannelByte(float f) {
  if (!(f > 0.0f)) return 0;
  const float x = (f < 1.0f ? f : 1.0f) * 255.0f;
  const int whole = static_cast<int>(x);
  return static_cast<Uint8>(whole + (x - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

constexpr std::uint32_t ArgbOf(SDL_Color c) {
  return std::uint32_t{c.a} << 24 | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
}

// The caller keeps the pixels alive and frees the surface; nullptr when SDL refuses.
inline SDL_Surface* WrapRGBA(const std::uint8_t* pixels, int width, int height) {
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels), width, height, 32, width * 4,
                                            SDL_PIXELFORMAT_RGBA32);
}

// For maps whose values hold an owned `SDL_Texture* texture`.
template <class Map, class Pred>
void DestroyTexturesIf(Map& entries, Pred drop) {
  for (auto it = entries.begin(); it != entries.end();) {
    if (drop(it->second)) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::render_detail
