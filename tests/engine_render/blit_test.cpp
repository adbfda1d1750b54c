// Copies into a software frame: SDL's integer blending rules, clipping to the clip and to
// both surfaces.
#include "engine/render/blit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/render/sdl_util.h"

namespace {

using engine::render_detail::BlitArgb;
using engine::render_detail::BlitMode;
using engine::render_detail::BlendFillPixels;
using engine::render_detail::BlitQuadArgb;
using engine::render_detail::FillQuadArgb;
using engine::render_detail::RowSpan;
using engine::render_detail::RowSpansOf;
using engine::render_detail::SurfacePtr;

// The value is stored as it is, alpha included: SDL_FillRect does not blend. The returned pointer
// owns the surface.
SurfacePtr Filled(int w, int h, std::uint32_t argb) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_FillRect(s.get(), nullptr, argb);
  return s;
}

// The pitch is in bytes, so it is divided by four to step over rows of 32-bit pixels. Coordinates
// are not checked: they must lie inside the surface.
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
  // The Add case: 200·128/255 = 100 is added to 240, 10 and 0, giving 255 (capped), 110 and 100,
  // or ff, 6e and 64. The Copy case modulates red to 100 (0x64) and does not multiply by alpha.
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
    // The second row is read, so a wrong step from one row to the next shows up as well.
    for (int x = 0; x < 13; ++x) EXPECT_EQ(At(dst.get(), x, 1), c.expected) << std::hex << c.src << " over " << c.dst << " x " << x;
  }
}

// Every pixel as the rules say, whatever the mix of values and modulation.
TEST(BlitArgb, RandomPixelsFollowTheRules) {
  // A fixed seed gives the same pixels on each run, so a failure can be repeated.
  std::mt19937 rng(3);
  // The division truncates: 200·128/255 is 100.39 and gives 100. The order of the multiplications
  // below therefore matters.
  auto div = [](std::uint32_t a, std::uint32_t b) { return a * b / 255u; };
  for (BlitMode mode : {BlitMode::Copy, BlitMode::Blend, BlitMode::Add}) {
    for (int round = 0; round < 8; ++round) {
      // Odd rounds keep the alpha modulation at 255, so colour modulation is tried both with and
      // without a change of alpha.
      const SDL_Color mod{static_cast<Uint8>(rng()), static_cast<Uint8>(rng()), static_cast<Uint8>(rng()),
                          static_cast<Uint8>(round % 2 ? 255 : rng())};
      SurfacePtr src = Filled(13, 3, 0);
      SurfacePtr dst = Filled(13, 3, 0);
      auto* sp = static_cast<std::uint32_t*>(src->pixels);
      auto* dp = static_cast<std::uint32_t*>(dst->pixels);
      std::vector<std::uint32_t> expected(13 * 3);
      // One index runs over all three rows, which works because 13 pixels of four bytes make 52
      // bytes, a multiple of four that needs no padding.
      for (int i = 0; i < 13 * 3; ++i) {
        sp[i] = static_cast<std::uint32_t>(rng());
        if (i % 5 == 0) sp[i] |= 0xff000000u;
        // Clearing comes after the opaque step, so at indices 0 and 35, which both steps hit, the
        // pixel ends up clear.
        if (i % 7 == 0) sp[i] &= 0x00ffffffu;
        dp[i] = static_cast<std::uint32_t>(rng());
        std::uint32_t ch[4], dc[4];
        for (int k = 0; k < 4; ++k) {
          ch[k] = sp[i] >> (8 * k) & 0xffu;
          dc[k] = dp[i] >> (8 * k) & 0xffu;
        }
        // In the order of the shifts: channel 0 is the lowest byte, blue, and channel 3 is alpha.
        const std::uint32_t m[4] = {mod.b, mod.g, mod.r, mod.a};
        for (int k = 0; k < 4; ++k) ch[k] = div(ch[k], m[k]);
        std::uint32_t out[4];
        for (int k = 0; k < 4; ++k) {
          // Colours are multiplied by the already modulated alpha; alpha itself is taken as it is.
          const std::uint32_t s = k < 3 ? div(ch[k], ch[3]) : ch[3];
          // Blend needs no cap: the source part is at most the alpha and the frame's part at most
          // 255 minus it. Add can pass 255, so it is capped, and it leaves the frame's alpha
          // alone.
          if (mode == BlitMode::Copy) out[k] = ch[k];
          else if (mode == BlitMode::Blend) out[k] = s + div(255 - ch[3], dc[k]);
          else out[k] = k < 3 ? std::min(255u, s + dc[k]) : dc[k];
        }
        // Worked out before the blit, which overwrites the frame pixels that the rules start from.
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
  // The picture covers columns -4 to 3 and rows 2 to 9; the frame's edge leaves columns 0 to 3 and
  // the clip leaves rows 2 to 5.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(At(dst.get(), x, y), x < 4 && y >= 2 && y < 6 ? 0xffffffffu : 0xff000000u) << x << "," << y;
  // Its channels lie in another order than ARGB8888, so the blit must refuse it by returning
  // false.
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
      // Twice the distance from the centre, which keeps it whole: column 18 of 37 gives 0. The
      // radii 30 and 18 below are doubled too, so the ring lies between 9 and 15 pixels from the
      // centre.
      const int dx = 2 * x - kSide + 1;
      const int dy = 2 * y - kSide + 1;
      const int r2 = dx * dx + dy * dy;
      // Setting the lowest alpha bit keeps the random pixel from being clear, so the ring has no
      // accidental gaps.
      if (r2 < 30 * 30 && r2 > 18 * 18) sp[y * (src->pitch / 4) + x] = static_cast<std::uint32_t>(rng()) | 0x01000000u;
    }
  }
  // Its row now has three separate runs, columns 4 to 8, 18, and 28 to 32, but a span holds two
  // ranges. One of them has to reach across clear pixels rather than lose this one.
  sp[(kSide / 2) * (src->pitch / 4) + kSide / 2] = 0x80ffffffu;  // a pixel in the middle of the hole
  std::vector<RowSpan> spans;
  RowSpansOf(src.get(), kSide, kSide, spans);
  ASSERT_EQ(spans.size(), static_cast<std::size_t>(kSide));
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const RowSpan& s = spans[static_cast<std::size_t>(y)];
      // The check goes one way: a span may take in clear pixels but must not miss one that draws.
      // The ranges are half-open, so x1 and x3 lie just past their last pixel.
      if (At(src.get(), x, y) >> 24) {
        EXPECT_TRUE((x >= s.x0 && x < s.x1) || (x >= s.x2 && x < s.x3)) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(spans[0].x1, 0);  // a clear row: no span
  // Copy is left out because it would write clear pixels into the frame; in Blend and Add they
  // change nothing, so skipping them gives the same result.
  for (BlitMode mode : {BlitMode::Blend, BlitMode::Add}) {
    for (const SDL_Color mod : {SDL_Color{255, 255, 255, 255}, SDL_Color{200, 90, 255, 140}}) {
      SurfacePtr full = Filled(40, 40, 0xff336699u);
      SurfacePtr kept = Filled(40, 40, 0xff336699u);
      // The spans describe the whole picture, not this part of it. With the top row cut off by the
      // frame, frame row 0 shows picture row 3 and frame column 5 shows picture column 3, and the
      // blit has to look the spans up by those picture coordinates.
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

// Turned quads, textured and plain: the pixels SDL's software renderer draws for the same two
// triangles, at angles, sizes (texels stretched and shrunk), colours, both blend modes, under a
// clip that cuts them, with the screen offset in the frame and with the texture mirrored or in
// part.
TEST(BlitQuadArgb, DrawsThePixelsOfSdlsSoftwareTriangles) {
  constexpr int kFrame = 160;
  std::mt19937 rng(11);
  SurfacePtr texture = Filled(40, 24, 0);
  auto* tp = static_cast<std::uint32_t*>(texture->pixels);
  for (int i = 0; i < 40 * 24; ++i) {
    tp[i] = static_cast<std::uint32_t>(rng());
    // Opaque and clear texels are mixed in among the translucent ones; where both steps hit, the
    // texel ends up clear.
    if (i % 3 == 0) tp[i] |= 0xff000000u;
    if (i % 7 == 0) tp[i] &= 0x00ffffffu;
  }
  struct Size {
    float w, h;
  };
  // No angle is a multiple of 90 degrees: BlitQuadArgb declines upright quads, as the last test
  // shows.
  const float angles[] = {3.0f, 17.5f, 45.0f, 90.5f, 133.0f, 200.0f, 271.0f, 333.3f};
  const Size sizes[] = {{9.0f, 13.5f}, {64.0f, 64.0f}, {121.3f, 47.0f}};
  const SDL_Color mods[] = {{255, 255, 255, 255}, {200, 100, 50, 255}, {255, 255, 255, 128}, {90, 200, 255, 30}};
  int drawn = 0;
  int index = 0;
  // Lives outside the loops, so the plain fills all work with the same scratch surface.
  engine::render_detail::SurfacePtr scratch;
  for (bool textured : {true, false}) {
    for (float angle : angles) {
      for (const Size& size : sizes) {
        for (BlitMode mode : {BlitMode::Blend, BlitMode::Add}) {
          // The case number picks the remaining options without more nested loops. The mode is the
          // innermost loop of two, so even numbers are Blend and odd ones Add, and the choices
          // made by k % 2 and k % 4 go along with the mode.
          const int k = index++;
          const SDL_Color mod = mods[k % 4];
          const SDL_Point origin = k % 3 == 0 ? SDL_Point{7, 5} : SDL_Point{0, 0};
          // The clip, in screen pixels: all of the screen, or a band through the quad.
          const SDL_Rect clip = k % 2 ? SDL_Rect{0, 0, 140, 140} : SDL_Rect{30, 55, 90, 41};
          const float cx = 70.3f;
          // The centre moves in quarter pixels, so edges fall at different places between pixel
          // centres.
          const float cy = 69.6f + static_cast<float>(k % 5) * 0.25f;
          const float r = angle * 3.14159265f / 180.0f;
          // The direction of the quad's own horizontal axis; its vertical axis is the same vector
          // turned by a quarter, (-uy, ux).
          const float ux = std::cos(r), uy = std::sin(r);
          // The corners go round the quad from the bottom left, as y points down. The triangle
          // indices and the texture coordinates below depend on this order.
          const float corner[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
          // Texture coordinates: the whole texture, mirrored, or a part of it.
          const float u0 = k % 4 == 1 ? 1.0f : k % 4 == 2 ? 0.25f : 0.0f;
          const float u1 = k % 4 == 1 ? 0.0f : k % 4 == 2 ? 0.75f : 1.0f;
          const float v0 = k % 4 == 2 ? 0.125f : 0.0f;
          SDL_Vertex quad[4];
          for (int i = 0; i < 4; ++i) {
            const float lx = corner[i][0] * size.w * 0.5f;
            const float ly = corner[i][1] * size.h * 0.5f;
            quad[i] = {{cx + lx * ux - ly * uy, cy + lx * uy + ly * ux},
                       mod,
                       {corner[i][0] < 0 ? u0 : u1, corner[i][1] > 0 ? 1.0f : v0}};
          }
          SurfacePtr expected = Filled(kFrame, kFrame, 0);
          auto* ep = static_cast<std::uint32_t*>(expected->pixels);
          for (int i = 0; i < kFrame * kFrame; ++i) ep[i] = static_cast<std::uint32_t>(rng());
          // Both frames are drawn on later, so this copy is what tells whether a case changed
          // anything.
          const std::vector<std::uint32_t> before(ep, ep + kFrame * kFrame);
          SurfacePtr ours = Filled(kFrame, kFrame, 0);
          // Both sides must start from the same random frame, since blending takes in what is
          // already there. The two surfaces have the same size and format, so one pitch serves for
          // both.
          std::memcpy(ours->pixels, expected->pixels, static_cast<std::size_t>(expected->pitch) * kFrame);

          SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(expected.get());
          ASSERT_NE(sdl, nullptr);
          SDL_Texture* tex = textured ? SDL_CreateTextureFromSurface(sdl, texture.get()) : nullptr;
          ASSERT_EQ(tex != nullptr, textured);
          const SDL_BlendMode blend = mode == BlitMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
          // SDL takes the blend mode from the renderer for plain geometry and from the texture for
          // textured geometry, so both are set.
          SDL_SetRenderDrawBlendMode(sdl, blend);
          SDL_SetTextureBlendMode(tex, blend);
          SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);  // as the game's textures are
          // The viewport moves SDL's coordinates by the origin; its size is reduced by as much, so
          // that it ends at the frame's edge.
          const SDL_Rect viewport{origin.x, origin.y, kFrame - origin.x, kFrame - origin.y};
          SDL_RenderSetViewport(sdl, &viewport);
          SDL_RenderSetClipRect(sdl, &clip);
          // Two triangles that share the diagonal from corner 0 to corner 2.
          const int indices[6] = {0, 1, 2, 0, 2, 3};
          SDL_RenderGeometry(sdl, tex, quad, 4, indices, 6);
          // The renderer queues its drawing; the flush makes sure the pixels are in the surface
          // before they are compared.
          SDL_RenderFlush(sdl);
          // The texture goes before its renderer, because destroying a renderer also frees the
          // textures that belong to it.
          SDL_DestroyTexture(tex);
          SDL_DestroyRenderer(sdl);

          // SDL's clip is relative to the viewport, while these functions take it in surface
          // pixels. With the origin at 7,5 the band at 30,55 becomes 37,60.
          const SDL_Rect surfaceClip{clip.x + origin.x, clip.y + origin.y, clip.w, clip.h};
          // A true result is required as well as the right pixels: false would mean that the quad
          // was left for SDL to draw.
          if (textured) ASSERT_TRUE(BlitQuadArgb(texture.get(), 40, 24, quad, ours.get(), origin, surfaceClip, mode));
          else ASSERT_TRUE(FillQuadArgb(quad, ours.get(), origin, surfaceClip, blend, scratch));
          const auto* op = static_cast<const std::uint32_t*>(ours->pixels);
          // Counts every differing pixel, but the first three alone are printed, so that a badly
          // wrong case does not flood the log.
          int wrong = 0;
          int changed = 0;
          for (int y = 0; y < kFrame; ++y)
            for (int x = 0; x < kFrame; ++x)
              if (At(ours.get(), x, y) != At(expected.get(), x, y) && wrong++ < 3)
                ADD_FAILURE() << (textured ? "textured" : "plain") << " angle " << angle << " size " << size.w << "x"
                              << size.h << " case " << k << " at " << x << "," << y << std::hex << ": " << At(ours.get(), x, y) << " not " << At(expected.get(), x, y);
          // Two untouched frames would compare equal too. Counting the changed pixels makes sure
          // that the comparison was about something drawn.
          for (int i = 0; i < kFrame * kFrame; ++i) changed += op[i] != before[static_cast<std::size_t>(i)] ? 1 : 0;
          EXPECT_EQ(wrong, 0) << "case " << k;
          drawn += changed > 0 ? 1 : 0;
        }
      }
    }
  }
  EXPECT_EQ(drawn, index);  // every case drew something
}

// A translucent fill: the pixels of SDL's blended fill, over a frame of random pixels.
TEST(BlendFillPixels, BlendsAsSdlsFill) {
  std::mt19937 rng(13);
  // Alphas next to both ends, 1 and 254, are where a rounding difference from SDL would show most
  // readily, beside two from the middle.
  for (const SDL_Color c : {SDL_Color{0, 0, 0, 128}, SDL_Color{255, 255, 255, 1}, SDL_Color{200, 90, 30, 254},
                            SDL_Color{17, 240, 99, 77}}) {
    SurfacePtr expected = Filled(150, 9, 0);
    auto* ep = static_cast<std::uint32_t*>(expected->pixels);
    for (int i = 0; i < 150 * 9; ++i) ep[i] = static_cast<std::uint32_t>(rng());
    SurfacePtr ours = Filled(150, 9, 0);
    std::memcpy(ours->pixels, expected->pixels, static_cast<std::size_t>(expected->pitch) * 9);
    // Leaves a margin on all four sides, three columns on the left and six on the right, so a fill
    // that runs past the rectangle is caught by the comparison of the whole frame.
    const SDL_Rect rect{3, 1, 141, 7};  // more than one run of a row
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(expected.get());
    ASSERT_NE(sdl, nullptr);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(sdl, &rect);
    SDL_RenderFlush(sdl);
    SDL_DestroyRenderer(sdl);
    BlendFillPixels(ours.get(), rect, c);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 150; ++x)
        ASSERT_EQ(At(ours.get(), x, y), At(expected.get(), x, y)) << "alpha " << int{c.a} << " at " << x << "," << y;
  }
}

TEST(BlitQuadArgb, LeavesUprightAndUnevenQuadsToSdl) {
  SurfacePtr texture = Filled(4, 4, 0xff808080u);
  SurfacePtr frame = Filled(16, 16, 0xff000000u);
  const SDL_Color white{255, 255, 255, 255};
  SDL_Vertex upright[4] = {
      {{2, 10}, white, {0, 1}}, {{10, 10}, white, {1, 1}}, {{10, 2}, white, {1, 0}}, {{2, 2}, white, {0, 0}}};
  EXPECT_FALSE(BlitQuadArgb(texture.get(), 4, 4, upright, frame.get(), {0, 0}, {0, 0, 16, 16}, BlitMode::Blend));
  // A true square: its sides are (7, 3) and (3, -7), equal in length and at right angles, with the
  // centre at 7,7.
  SDL_Vertex turned[4] = {
      {{2, 9}, white, {0, 1}}, {{9, 12}, white, {1, 1}}, {{12, 5}, white, {1, 0}}, {{5, 2}, white, {0, 0}}};
  EXPECT_TRUE(BlitQuadArgb(texture.get(), 4, 4, turned, frame.get(), {0, 0}, {0, 0, 16, 16}, BlitMode::Blend));
  // The texture is opaque and of one colour, so blending leaves exactly that colour at the centre.
  // The pixel at 1,1 lies outside the quad, whose smallest coordinates are 2.
  EXPECT_EQ(At(frame.get(), 7, 7), 0xff808080u);
  EXPECT_EQ(At(frame.get(), 1, 1), 0xff000000u);
  // Copied before turned is changed below, so the differing corner colour is the one reason for
  // this quad to be declined.
  SDL_Vertex uneven[4] = {turned[0], turned[1], turned[2], turned[3]};
  uneven[2].color = {255, 0, 0, 255};
  EXPECT_FALSE(BlitQuadArgb(texture.get(), 4, 4, uneven, frame.get(), {0, 0}, {0, 0, 16, 16}, BlitMode::Blend));
  // This alters the quad that was accepted above, so the step has to stay after the uses of
  // turned.
  turned[1].tex_coord.x = 1.5f;  // outside the texture
  EXPECT_FALSE(BlitQuadArgb(texture.get(), 4, 4, turned, frame.get(), {0, 0}, {0, 0, 16, 16}, BlitMode::Blend));
}

}  // namespace
