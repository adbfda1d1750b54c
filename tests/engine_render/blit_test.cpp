// Copies into a software frame: SDL's integer blending rules, clipping to the clip and to
// both surfaces.
#include "engine/render/blit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/sdl_util.h"

namespace {

using engine::render_detail::BlitArgb;
using engine::render_detail::BlitMode;
using engine::render_detail::RowSpan;
using engine::render_detail::RowSpansOf;
using engine::render_detail::SurfacePtr;

SurfacePtr Filled(int w, int h, std::uint32_t argb) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_FillRect(s.get(), nullptr, argb);
  return s;
}

std::uint32_t At(const SDL_Surface* s, int x, int y) {
  return static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
}

TEST(BlitArgb, BlendsAddsAndCopiesWithSdlsIntegerRules) {
  struct Case {
    BlitMode mode;
    std::uint32_t src, dst;
    SDL_Color mod;
    std::uint32_t expected;
  };
  const SDL_Color none{255, 255, 255, 255};
  for (const Case& c : {
           // 200·128/255 = 100; 100 + 127·100/255 = 149; alpha 128 + 127 = 255
           Case{BlitMode::Blend, 0x80c80000u, 0xff640000u, none, 0xff950000u},
           Case{BlitMode::Blend, 0x00ffffffu, 0xff102030u, none, 0xff102030u},  // alpha 0: untouched
           Case{BlitMode::Blend, 0xff112233u, 0x80ffffffu, none, 0xff112233u},  // alpha 255: replaced
           // alpha 255 modulated to 51, colour 200 halved to 100 (·128/255 = 100), then ·51/255 = 20
           Case{BlitMode::Blend, 0xffc80000u, 0xff000000u, {128, 255, 255, 51}, 0xff140000u},
           Case{BlitMode::Add, 0x80c8c8c8u, 0x40f00a00u, none, 0x40ff6e64u},  // capped at 255, dst alpha kept
           Case{BlitMode::Copy, 0xffc86432u, 0xff000000u, {128, 255, 255, 255}, 0xff646432u},
       }) {
    // Thirteen pixels a row: eight at a time (where the processor can), four, then one.
    SurfacePtr src = Filled(13, 2, c.src);
    SurfacePtr dst = Filled(13, 2, c.dst);
    ASSERT_TRUE(BlitArgb(src.get(), {0, 0, 13, 2}, dst.get(), {0, 0, 13, 2}, {0, 0, 13, 2}, c.mod, c.mode));
    for (int x = 0; x < 13; ++x) EXPECT_EQ(At(dst.get(), x, 1), c.expected) << std::hex << c.src << " over " << c.dst << " x " << x;
  }
}

// Every pixel as the rules say, whatever the mix of values and modulation.
TEST(BlitArgb, RandomPixelsFollowTheRules) {
  std::mt19937 rng(3);
  auto div = [](std::uint32_t a, std::uint32_t b) { return a * b / 255u; };
  for (BlitMode mode : {BlitMode::Copy, BlitMode::Blend, BlitMode::Add}) {
    for (int round = 0; round < 8; ++round) {
      const SDL_Color mod{static_cast<Uint8>(rng()), static_cast<Uint8>(rng()), static_cast<Uint8>(rng()),
                          static_cast<Uint8>(round % 2 ? 255 : rng())};
      SurfacePtr src = Filled(13, 3, 0);
      SurfacePtr dst = Filled(13, 3, 0);
      auto* sp = static_cast<std::uint32_t*>(src->pixels);
      auto* dp = static_cast<std::uint32_t*>(dst->pixels);
      std::vector<std::uint32_t> expected(13 * 3);
      for (int i = 0; i < 13 * 3; ++i) {
        sp[i] = static_cast<std::uint32_t>(rng());
        if (i % 5 == 0) sp[i] |= 0xff000000u;
        if (i % 7 == 0) sp[i] &= 0x00ffffffu;
        dp[i] = static_cast<std::uint32_t>(rng());
        std::uint32_t ch[4], dc[4];
        for (int k = 0; k < 4; ++k) {
          ch[k] = sp[i] >> (8 * k) & 0xffu;
          dc[k] = dp[i] >> (8 * k) & 0xffu;
        }
        const std::uint32_t m[4] = {mod.b, mod.g, mod.r, mod.a};
        for (int k = 0; k < 4; ++k) ch[k] = div(ch[k], m[k]);
        std::uint32_t out[4];
        for (int k = 0; k < 4; ++k) {
          const std::uint32_t s = k < 3 ? div(ch[k], ch[3]) : ch[3];
          if (mode == BlitMode::Copy) out[k] = ch[k];
          else if (mode == BlitMode::Blend) out[k] = s + div(255 - ch[3], dc[k]);
          else out[k] = k < 3 ? std::min(255u, s + dc[k]) : dc[k];
        }
        expected[static_cast<std::size_t>(i)] = out[3] << 24 | out[2] << 16 | out[1] << 8 | out[0];
      }
      ASSERT_TRUE(BlitArgb(src.get(), {0, 0, 13, 3}, dst.get(), {0, 0, 13, 3}, {0, 0, 13, 3}, mod, mode));
      for (int i = 0; i < 13 * 3; ++i)
        ASSERT_EQ(dp[i], expected[static_cast<std::size_t>(i)]) << "mode " << static_cast<int>(mode) << " pixel " << i;
    }
  }
}

TEST(BlitArgb, DrawsOnlyInsideTheClipAndBothSurfaces) {
  SurfacePtr src = Filled(8, 8, 0xffffffffu);
  SurfacePtr dst = Filled(10, 10, 0xff000000u);
  // Half off the frame's left edge, the clip cutting the bottom rows.
  ASSERT_TRUE(BlitArgb(src.get(), {0, 0, 8, 8}, dst.get(), {-4, 2, 8, 8}, {0, 0, 10, 6}, {255, 255, 255, 255},
                       BlitMode::Copy));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(At(dst.get(), x, y), x < 4 && y >= 2 && y < 6 ? 0xffffffffu : 0xff000000u) << x << "," << y;
  SurfacePtr rgba(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
  EXPECT_FALSE(BlitArgb(rgba.get(), {0, 0, 4, 4}, dst.get(), {0, 0, 4, 4}, {0, 0, 4, 4}, {255, 255, 255, 255},
                        BlitMode::Blend));
}

// A ring-like picture (clear inside, clear margins, a stray pixel): its spans hold every pixel
// that is not clear, and a blit that keeps to them leaves the frame as the full blit does,
// under a clip that cuts the picture and with the source offset.
TEST(BlitArgb, RowSpansKeepEveryPixelTheFullBlitDraws) {
  constexpr int kSide = 37;
  std::mt19937 rng(5);
  SurfacePtr src = Filled(kSide, kSide, 0);
  auto* sp = static_cast<std::uint32_t*>(src->pixels);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const int dx = 2 * x - kSide + 1;
      const int dy = 2 * y - kSide + 1;
      const int r2 = dx * dx + dy * dy;
      if (r2 < 30 * 30 && r2 > 18 * 18) sp[y * (src->pitch / 4) + x] = static_cast<std::uint32_t>(rng()) | 0x01000000u;
    }
  }
  sp[(kSide / 2) * (src->pitch / 4) + kSide / 2] = 0x80ffffffu;  // a pixel in the middle of the hole
  std::vector<RowSpan> spans;
  RowSpansOf(src.get(), kSide, kSide, spans);
  ASSERT_EQ(spans.size(), static_cast<std::size_t>(kSide));
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const RowSpan& s = spans[static_cast<std::size_t>(y)];
      if (At(src.get(), x, y) >> 24) {
        EXPECT_TRUE((x >= s.x0 && x < s.x1) || (x >= s.x2 && x < s.x3)) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(spans[0].x1, 0);  // a clear row: no span
  for (BlitMode mode : {BlitMode::Blend, BlitMode::Add}) {
    for (const SDL_Color mod : {SDL_Color{255, 255, 255, 255}, SDL_Color{200, 90, 255, 140}}) {
      SurfacePtr full = Filled(40, 40, 0xff336699u);
      SurfacePtr kept = Filled(40, 40, 0xff336699u);
      const SDL_Rect from{3, 2, kSide - 3, kSide - 2};
      const SDL_Rect to{5, -1, kSide - 3, kSide - 2};
      const SDL_Rect clip{0, 0, 31, 40};
      ASSERT_TRUE(BlitArgb(src.get(), from, full.get(), to, clip, mod, mode));
      ASSERT_TRUE(BlitArgb(src.get(), from, kept.get(), to, clip, mod, mode, spans.data()));
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(At(kept.get(), x, y), At(full.get(), x, y)) << x << "," << y;
    }
  }
}

}  // namespace
