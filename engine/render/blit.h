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
//
//   BlitArgb(..., mode, spans)   the same, where spans (one per row of src, from its row 0)
//       holds every pixel of src whose alpha is not 0: Blend and Add then skip the rest of each
//       row (the inside of a ring, the margins of a spark), leaving the same pixels
//   RowSpansOf(surface, w, h, out)   those spans of the top-left w x h of an ARGB8888 surface
//       (w at most 65535), one per row
//
//   BlitQuadArgb(src, texW, texH, v, dst, origin, clip, mode)
//       a textured quad of one colour (v[0..3], a fan from v[0]; screen pixels, the screen's
//       top-left at origin in dst) drawn as SDL's software renderer draws it with
//       SDL_RenderGeometry: two triangles, corners cut to whole pixels (toward zero), texture
//       coordinates to texels of the texW x texH texture (toward zero), the pixels whose centres
//       lie inside by the top-left rule, each the nearest texel by SDL's integer interpolation,
//       modulated by the corners' colour and blended as BlitArgb's rows do (Blend or Add; Copy
//       is taken as Blend, as SDL draws it). For turned quads only: false (nothing drawn) when
//       the quad is upright (SDL draws those as copies), its colours differ, a texture
//       coordinate lies outside 0..1, src is smaller than the texture or either surface is not
//       ARGB8888. No allocation.
//   FillQuadArgb(v, dst, origin, clip, blend, scratch)
//       the same quad without a texture (v's colour), as SDL draws it: the pixels inside the
//       two triangles set to the colour in a clear picture (scratch, kept and grown as needed:
//       no allocation once it is large enough) and that blitted by SDL with blend (Blend or
//       Add), so the arithmetic is SDL's blitter's; an opaque colour blended goes straight into
//       dst (SDL's blitters copy alpha 255). False as BlitQuadArgb (dst not ARGB8888).
//
//   CopyPixels(src, from, dst, x, y)   src's rectangle `from` to dst at (x, y), as it is; both
//       4 bytes a pixel, both rectangles inside their surfaces (not checked)
//   FillPixels(dst, rect, pixel)       rect of dst (4 bytes a pixel, inside it) set to pixel
//   BlendFillPixels(dst, rect, colour) colour alpha-blended over rect of dst (ARGB8888, inside
//                                      it, not checked), as SDL's blended fill does it
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/sdl_util.h"

namespace engine::render_detail {

enum class BlitMode { Copy, Blend, Add };

// The pixels of one row with alpha above 0 lie in [x0, x1) and [x2, x3) (either may be empty).
struct RowSpan {
  std::uint16_t x0 = 0, x1 = 0, x2 = 0, x3 = 0;
};

bool BlitArgb(const SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst, const SDL_Rect& to, const SDL_Rect& clip,
              SDL_Color mod, BlitMode mode, const RowSpan* spans = nullptr);
void RowSpansOf(const SDL_Surface* surface, int w, int h, std::vector<RowSpan>& out);

bool BlitQuadArgb(const SDL_Surface* src, int texW, int texH, const SDL_Vertex (&v)[4], SDL_Surface* dst,
                  SDL_Point origin, const SDL_Rect& clip, BlitMode mode);
bool FillQuadArgb(const SDL_Vertex (&v)[4], SDL_Surface* dst, SDL_Point origin, const SDL_Rect& clip,
                  SDL_BlendMode blend, SurfacePtr& scratch);

void CopyPixels(const SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst, int x, int y);
void FillPixels(SDL_Surface* dst, const SDL_Rect& rect, Uint32 pixel);
void BlendFillPixels(SDL_Surface* dst, const SDL_Rect& rect, SDL_Color color);

}  // namespace engine::render_detail
