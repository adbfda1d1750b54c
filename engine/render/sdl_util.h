// engine/render/sdl_util: small SDL helpers shared by the renderer's files. Internal.
//
//   WrapRGBA(pixels, w, h)           SDL surface over tightly packed RGBA bytes (no copy)
//   SurfacePtr                       an owned SDL surface
//   kFramePixelFormat                the layout of offscreen frames, text pictures and sprites,
//                                    so their blits need no conversion
//   DestroyTexturesIf(entries, drop) destroys and erases the map entries drop() picks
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
