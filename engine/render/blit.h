// engine/render/blit: copies between ARGB8888 surfaces, for the draw list's copies into a
// software frame. Internal.
//
//   BlitArgb(src, from, dst, to, clip, mod, mode)
//       src's rectangle `from` onto dst at `to` (the same size), only inside clip (dst pixels);
//       colour and alpha modulated by mod, then:
//         Mode::Copy   dst = src                              (opaque pictures)
//         Mode::Blend  dst = src·a + dst·(1 − a)              alpha blending, dst alpha too
//         Mode::Add    dst = min(1, src·a + dst)              glowing sparks; dst alpha kept
//       with SDL's integer rules (x·y/255, rounded down; colour premultiplied by alpha), so
//       the pixels are those SDL's blitter makes; a source pixel of alpha 0 leaves dst as it
//       is, one of alpha 255 replaces it (Blend). False (nothing drawn) unless both surfaces
//       are ARGB8888.
#pragma once

#include <SDL.h>

namespace engine::render_detail {

enum class BlitMode { Copy, Blend, Add };

bool BlitArgb(const SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst, const SDL_Rect& to, const SDL_Rect& clip,
              SDL_Color mod, BlitMode mode);

}  // namespace engine::render_detail
