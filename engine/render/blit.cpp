#include "engine/render/blit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace engine::render_detail {
namespace {

inline std::uint32_t Mul255(std::uint32_t a, std::uint32_t b) { return a * b / 255u; }

template <bool kModColour, bool kModAlpha, BlitMode kMode>
void BlendRow(const std::uint32_t* s, std::uint32_t* d, int n, SDL_Color mod) {
  for (int i = 0; i < n; ++i) {
    const std::uint32_t sp = s[i];
    std::uint32_t sa = sp >> 24;
    if constexpr (kModAlpha) sa = Mul255(sa, mod.a);
    if (kMode != BlitMode::Copy && sa == 0) continue;
    std::uint32_t sr = (sp >> 16) & 0xffu;
    std::uint32_t sg = (sp >> 8) & 0xffu;
    std::uint32_t sb = sp & 0xffu;
    if constexpr (kModColour) {
      sr = Mul255(sr, mod.r);
      sg = Mul255(sg, mod.g);
      sb = Mul255(sb, mod.b);
    }
    if constexpr (kMode == BlitMode::Copy) {
      d[i] = sa << 24 | sr << 16 | sg << 8 | sb;
      continue;
    }
    if (sa == 255 && kMode == BlitMode::Blend) {
      d[i] = 0xff000000u | sr << 16 | sg << 8 | sb;
      continue;
    }
    if (sa < 255) {
      sr = Mul255(sr, sa);
      sg = Mul255(sg, sa);
      sb = Mul255(sb, sa);
    }
    const std::uint32_t dp = d[i];
    std::uint32_t da = dp >> 24;
    std::uint32_t dr = (dp >> 16) & 0xffu;
    std::uint32_t dg = (dp >> 8) & 0xffu;
    std::uint32_t db = dp & 0xffu;
    if constexpr (kMode == BlitMode::Blend) {
      const std::uint32_t rest = 255u - sa;
      dr = sr + Mul255(rest, dr);
      dg = sg + Mul255(rest, dg);
      db = sb + Mul255(rest, db);
      da = sa + Mul255(rest, da);
    } else {
      dr = std::min(255u, sr + dr);
      dg = std::min(255u, sg + dg);
      db = std::min(255u, sb + db);
    }
    d[i] = da << 24 | dr << 16 | dg << 8 | db;
  }
}

template <BlitMode kMode>
void BlendRows(const std::uint8_t* s, int sPitch, std::uint8_t* d, int dPitch, int w, int h, SDL_Color mod) {
  const bool colour = mod.r != 255 || mod.g != 255 || mod.b != 255;
  const bool alpha = mod.a != 255;
  for (int y = 0; y < h; ++y, s += sPitch, d += dPitch) {
    const auto* sr = reinterpret_cast<const std::uint32_t*>(s);
    auto* dr = reinterpret_cast<std::uint32_t*>(d);
    if (colour && alpha) BlendRow<true, true, kMode>(sr, dr, w, mod);
    else if (colour) BlendRow<true, false, kMode>(sr, dr, w, mod);
    else if (alpha) BlendRow<false, true, kMode>(sr, dr, w, mod);
    else BlendRow<false, false, kMode>(sr, dr, w, mod);
  }
}

}  // namespace

bool BlitArgb(const SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst, const SDL_Rect& to, const SDL_Rect& clip,
              SDL_Color mod, BlitMode mode) {
  if (!src || !dst || src->format->format != SDL_PIXELFORMAT_ARGB8888 ||
      dst->format->format != SDL_PIXELFORMAT_ARGB8888)
    return false;
  // The part of `to` inside clip and dst, and the matching part of `from` inside src.
  int x0 = std::max({to.x, clip.x, 0});
  int y0 = std::max({to.y, clip.y, 0});
  int x1 = std::min({to.x + to.w, clip.x + clip.w, dst->w});
  int y1 = std::min({to.y + to.h, clip.y + clip.h, dst->h});
  const int dx = from.x - to.x;
  const int dy = from.y - to.y;
  x0 = std::max(x0, -dx);
  y0 = std::max(y0, -dy);
  x1 = std::min(x1, src->w - dx);
  y1 = std::min(y1, src->h - dy);
  if (x1 <= x0 || y1 <= y0) return true;
  const auto* s = static_cast<const std::uint8_t*>(src->pixels) + static_cast<std::ptrdiff_t>(y0 + dy) * src->pitch +
                  static_cast<std::ptrdiff_t>(x0 + dx) * 4;
  auto* d = static_cast<std::uint8_t*>(dst->pixels) + static_cast<std::ptrdiff_t>(y0) * dst->pitch +
            static_cast<std::ptrdiff_t>(x0) * 4;
  const int w = x1 - x0;
  const int h = y1 - y0;
  if (mode == BlitMode::Copy && mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255) {
    for (int y = 0; y < h; ++y, s += src->pitch, d += dst->pitch) std::memcpy(d, s, static_cast<std::size_t>(w) * 4);
    return true;
  }
  switch (mode) {
    case BlitMode::Copy: BlendRows<BlitMode::Copy>(s, src->pitch, d, dst->pitch, w, h, mod); break;
    case BlitMode::Blend: BlendRows<BlitMode::Blend>(s, src->pitch, d, dst->pitch, w, h, mod); break;
    case BlitMode::Add: BlendRows<BlitMode::Add>(s, src->pitch, d, dst->pitch, w, h, mod); break;
  }
  return true;
}

}  // namespace engine::render_detail
