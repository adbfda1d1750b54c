#include "engine/render/blit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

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

#ifdef __SSE2__
// x / 255 rounded down, exact for x <= 255 * 255, in each 16-bit lane.
inline __m128i Div255(__m128i x) {
  const __m128i one = _mm_set1_epi16(1);
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

// Two pixels (their b, g, r, a in 16-bit lanes) of the source, modulated and, but for Copy,
// premultiplied by their alpha; alphaOut: each pixel's alpha in all four lanes.
// kMod: mod is not all 255 (x·255/255 is x, so an identity mod is skipped).
template <BlitMode kMode, bool kMod>
inline __m128i Prepare(__m128i s, __m128i mod, __m128i& alphaOut) {
  if constexpr (kMod) s = Div255(_mm_mullo_epi16(s, mod));
  __m128i a = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
  a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
  alphaOut = a;
  if constexpr (kMode == BlitMode::Copy) return s;
  // Colour times alpha; the alpha lane times 255 (itself).
  const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i factor = _mm_or_si128(_mm_andnot_si128(alphaLane, a), _mm_and_si128(alphaLane, _mm_set1_epi16(255)));
  return Div255(_mm_mullo_epi16(s, factor));
}

// Four pixels at a time with the same integer rules as BlendRow; the rest by BlendRow.
template <BlitMode kMode, bool kMod>
int BlendRowSse2(const std::uint32_t* s, std::uint32_t* d, int n, SDL_Color mod) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i modv = _mm_set_epi16(mod.a, mod.r, mod.g, mod.b, mod.a, mod.r, mod.g, mod.b);
  const __m128i full = _mm_set1_epi16(255);
  const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xff000000u));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    if (kMode != BlitMode::Copy && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sp, alphaBytes), zero)) == 0xffff)
      continue;
    __m128i aLo;
    __m128i aHi;
    const __m128i sLo = Prepare<kMode, kMod>(_mm_unpacklo_epi8(sp, zero), modv, aLo);
    const __m128i sHi = Prepare<kMode, kMod>(_mm_unpackhi_epi8(sp, zero), modv, aHi);
    __m128i out;
    if constexpr (kMode == BlitMode::Copy) {
      out = _mm_packus_epi16(sLo, sHi);
    } else {
      const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
      if constexpr (kMode == BlitMode::Blend) {
        const __m128i dLo = _mm_add_epi16(sLo, Div255(_mm_mullo_epi16(_mm_sub_epi16(full, aLo), _mm_unpacklo_epi8(dp, zero))));
        const __m128i dHi = _mm_add_epi16(sHi, Div255(_mm_mullo_epi16(_mm_sub_epi16(full, aHi), _mm_unpackhi_epi8(dp, zero))));
        out = _mm_packus_epi16(dLo, dHi);
      } else {
        // Colour added with saturation; the frame's alpha kept.
        const __m128i sum = _mm_adds_epu8(_mm_packus_epi16(sLo, sHi), dp);
        out = _mm_or_si128(_mm_andnot_si128(alphaBytes, sum), _mm_and_si128(alphaBytes, dp));
      }
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
  }
  return i;
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define KESTREL_BLIT_AVX2 1
// The same with eight pixels at a time, where the processor has AVX2 (each 128-bit half works
// as BlendRowSse2 does).
__attribute__((target("avx2"))) inline __m256i Div255Avx2(__m256i x) {
  const __m256i one = _mm256_set1_epi16(1);
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, one), _mm256_srli_epi16(x, 8)), 8);
}

template <BlitMode kMode, bool kMod>
__attribute__((target("avx2"))) inline __m256i PrepareAvx2(__m256i s, __m256i mod, __m256i& alphaOut) {
  if constexpr (kMod) s = Div255Avx2(_mm256_mullo_epi16(s, mod));
  __m256i a = _mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
  a = _mm256_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
  alphaOut = a;
  if constexpr (kMode == BlitMode::Copy) return s;
  const __m256i alphaLane = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
  const __m256i factor =
      _mm256_or_si256(_mm256_andnot_si256(alphaLane, a), _mm256_and_si256(alphaLane, _mm256_set1_epi16(255)));
  return Div255Avx2(_mm256_mullo_epi16(s, factor));
}

// Eight pixels: the source modulated and blended onto dp (ignored by Copy).
template <BlitMode kMode, bool kMod>
__attribute__((target("avx2"))) inline __m256i Blend8(__m256i sp, __m256i dp, __m256i modv) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi16(255);
  const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  __m256i aLo;
  __m256i aHi;
  const __m256i sLo = PrepareAvx2<kMode, kMod>(_mm256_unpacklo_epi8(sp, zero), modv, aLo);
  const __m256i sHi = PrepareAvx2<kMode, kMod>(_mm256_unpackhi_epi8(sp, zero), modv, aHi);
  if constexpr (kMode == BlitMode::Copy) {
    return _mm256_packus_epi16(sLo, sHi);
  } else if constexpr (kMode == BlitMode::Blend) {
    const __m256i dLo = _mm256_add_epi16(
        sLo, Div255Avx2(_mm256_mullo_epi16(_mm256_sub_epi16(full, aLo), _mm256_unpacklo_epi8(dp, zero))));
    const __m256i dHi = _mm256_add_epi16(
        sHi, Div255Avx2(_mm256_mullo_epi16(_mm256_sub_epi16(full, aHi), _mm256_unpackhi_epi8(dp, zero))));
    return _mm256_packus_epi16(dLo, dHi);
  } else {
    const __m256i sum = _mm256_adds_epu8(_mm256_packus_epi16(sLo, sHi), dp);
    return _mm256_or_si256(_mm256_andnot_si256(alphaBytes, sum), _mm256_and_si256(alphaBytes, dp));
  }
}

// The whole row: eight pixels at a time, the last few (fewer than eight) with masked loads
// and stores. Returns n.
template <BlitMode kMode, bool kMod>
__attribute__((target("avx2"))) int BlendRowAvx2(const std::uint32_t* s, std::uint32_t* d, int n, SDL_Color mod) {
  const __m256i modv = _mm256_set_epi16(mod.a, mod.r, mod.g, mod.b, mod.a, mod.r, mod.g, mod.b, mod.a, mod.r, mod.g,
                                        mod.b, mod.a, mod.r, mod.g, mod.b);
  const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    // Eight clear source pixels leave the frame as it is (most of a glyph's or a ring's box).
    if (kMode != BlitMode::Copy && _mm256_testz_si256(sp, alphaBytes)) continue;
    const __m256i dp = kMode == BlitMode::Copy ? _mm256_setzero_si256()
                                               : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), Blend8<kMode, kMod>(sp, dp, modv));
  }
  if (i < n) {
    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i sp = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + i), mask);
    if (kMode == BlitMode::Copy || !_mm256_testz_si256(sp, alphaBytes)) {
      const __m256i dp = _mm256_maskload_epi32(reinterpret_cast<const int*>(d + i), mask);
      _mm256_maskstore_epi32(reinterpret_cast<int*>(d + i), mask, Blend8<kMode, kMod>(sp, dp, modv));
    }
  }
  return n;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

// The processor can run the AVX2 rows.
bool UseAvx2() {
#ifdef KESTREL_BLIT_AVX2
  return HasAvx2();
#else
  return false;
#endif
}

template <BlitMode kMode, bool kMod>
void BlendSpanWith(const std::uint32_t* sr, std::uint32_t* dr, int w, SDL_Color mod, [[maybe_unused]] bool avx2) {
#ifdef KESTREL_BLIT_AVX2
  if (avx2) {
    BlendRowAvx2<kMode, kMod>(sr, dr, w, mod);
    return;
  }
#endif
  int done = 0;
#ifdef __SSE2__
  done = BlendRowSse2<kMode, kMod>(sr, dr, w, mod);
#endif
  sr += done;
  dr += done;
  const int rest = w - done;
  const bool colour = mod.r != 255 || mod.g != 255 || mod.b != 255;
  const bool alpha = mod.a != 255;
  if (colour && alpha) BlendRow<true, true, kMode>(sr, dr, rest, mod);
  else if (colour) BlendRow<true, false, kMode>(sr, dr, rest, mod);
  else if (alpha) BlendRow<false, true, kMode>(sr, dr, rest, mod);
  else BlendRow<false, false, kMode>(sr, dr, rest, mod);
}

template <BlitMode kMode>
void BlendSpan(const std::uint32_t* sr, std::uint32_t* dr, int w, SDL_Color mod, bool avx2) {
  if (mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255) BlendSpanWith<kMode, false>(sr, dr, w, mod, avx2);
  else BlendSpanWith<kMode, true>(sr, dr, w, mod, avx2);
}

// Rows of w pixels from source column sx and row sy on; with spans, only their parts of each
// row (the rest of the row has alpha 0, which leaves the frame as it is).
template <BlitMode kMode>
void BlendRows(const std::uint8_t* s, int sPitch, std::uint8_t* d, int dPitch, int w, int h, SDL_Color mod,
               const RowSpan* spans, int sx, int sy) {
  const bool avx2 = UseAvx2();
  for (int y = 0; y < h; ++y, s += sPitch, d += dPitch) {
    const auto* sr = reinterpret_cast<const std::uint32_t*>(s);
    auto* dr = reinterpret_cast<std::uint32_t*>(d);
    if (!spans) {
      BlendSpan<kMode>(sr, dr, w, mod, avx2);
      continue;
    }
    const RowSpan& span = spans[sy + y];
    const int a0 = std::max(span.x0 - sx, 0);
    const int b0 = std::min(span.x1 - sx, w);
    if (a0 < b0) BlendSpan<kMode>(sr + a0, dr + a0, b0 - a0, mod, avx2);
    const int a1 = std::max(span.x2 - sx, 0);
    const int b1 = std::min(span.x3 - sx, w);
    if (a1 < b1) BlendSpan<kMode>(sr + a1, dr + a1, b1 - a1, mod, avx2);
  }
}

// ---- turned quads, as SDL's software triangles draw them

// Corners in SDL's fixed point (one fraction bit: pixel centres at odd values), or texels.
struct Point64 {
  std::int64_t x = 0, y = 0;
};

// Twice the signed area of (a, b, c): the edge function of a-b at c.
std::int64_t Cross(const Point64& a, const Point64& b, std::int64_t cx, std::int64_t cy) {
  return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// The top-left rule: pixel centres on such an edge are inside.
bool IsTopLeft(const Point64& a, const Point64& b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
  const std::int64_t q = a / b;
  return a % b != 0 && a < 0 ? q - 1 : q;
}

// Narrows [lo, hi] to the x where row + x·step >= need.
void KeepInside(std::int64_t row, std::int64_t step, std::int64_t need, std::int64_t& lo, std::int64_t& hi) {
  if (step > 0) lo = std::max(lo, -FloorDiv(row - need, step));
  else if (step < 0) hi = std::min(hi, FloorDiv(row - need, -step));
  else if (row < need) hi = lo - 1;
}

// A texel coordinate along a row: numerator / area, stepped exactly (quotient and remainder).
struct TexelStep {
  std::int64_t q = 0, r = 0, dq = 0, dr = 0, area = 1;
  void Start(std::int64_t numerator, std::int64_t step, std::int64_t a) {
    area = a;
    q = numerator / a;  // numerator >= 0 inside the triangle
    r = numerator % a;
    dq = FloorDiv(step, a);
    dr = step - dq * a;
  }
  void Next() {
    q += dq;
    r += dr;
    if (r >= area) r -= area, ++q;
  }
};

// The edge functions of a triangle (corners in fixed point) along its rows inside bounds: each
// run of pixel centres inside it (SDL's rule) goes to run(x, y, n, w0, w1), with the edge
// functions opposite d0 and d1 at its first pixel; then the triangle's twice-area and the
// steps of w0 and w1 per pixel are in area, step0 and step1.
struct TriangleWalk {
  std::int64_t area = 0, step0 = 0, step1 = 0;

  template <class Run>
  void Walk(const Point64& d0, const Point64& d1, const Point64& d2, const SDL_Rect& bounds, Run&& run) {
    area = Cross(d0, d1, d2.x, d2.y);
    if (area == 0) return;
    const bool clockwise = area > 0;
    area = clockwise ? area : -area;
    const std::int64_t minX = std::min({d0.x, d1.x, d2.x});
    const std::int64_t minY = std::min({d0.y, d1.y, d2.y});
    const SDL_Rect box{static_cast<int>(minX >> 1), static_cast<int>(minY >> 1),
                       static_cast<int>((std::max({d0.x, d1.x, d2.x}) - minX) >> 1),
                       static_cast<int>((std::max({d0.y, d1.y, d2.y}) - minY) >> 1)};
    SDL_Rect rect;
    if (!SDL_IntersectRect(&box, &bounds, &rect)) return;
    const int sign = clockwise ? 1 : -1;
    // The edge functions opposite each corner at the first pixel centre, and their steps.
    const std::int64_t px = std::int64_t{rect.x} * 2 + 1;
    const std::int64_t py = std::int64_t{rect.y} * 2 + 1;
    std::int64_t row[3] = {sign * Cross(d1, d2, px, py), sign * Cross(d2, d0, px, py), sign * Cross(d0, d1, px, py)};
    const std::int64_t stepX[3] = {sign * (d1.y - d2.y) * 2, sign * (d2.y - d0.y) * 2, sign * (d0.y - d1.y) * 2};
    const std::int64_t stepY[3] = {sign * (d2.x - d1.x) * 2, sign * (d0.x - d2.x) * 2, sign * (d1.x - d0.x) * 2};
    const std::int64_t need[3] = {IsTopLeft(d1, d2, clockwise) ? 0 : 1, IsTopLeft(d2, d0, clockwise) ? 0 : 1,
                                  IsTopLeft(d0, d1, clockwise) ? 0 : 1};
    step0 = stepX[0];
    step1 = stepX[1];
    for (int y = 0; y < rect.h; ++y) {
      std::int64_t lo = 0;
      std::int64_t hi = rect.w - 1;
      for (int k = 0; k < 3; ++k) KeepInside(row[k], stepX[k], need[k], lo, hi);
      if (lo <= hi)
        run(rect.x + static_cast<int>(lo), rect.y + y, static_cast<int>(hi - lo + 1), row[0] + lo * stepX[0],
            row[1] + lo * stepX[1]);
      for (int k = 0; k < 3; ++k) row[k] += stepY[k];
    }
  }
};

// Texels gathered for one run of a row, then blended as a copy's row.
constexpr int kTriangleRun = 128;

// One textured triangle (d in fixed point, s in texels, both as SDL has them), inside bounds.
template <BlitMode kMode>
void BlitTriangle(const SDL_Surface* src, Point64 s0, Point64 s1, Point64 s2, const Point64& d0, const Point64& d1,
                  const Point64& d2, SDL_Surface* dst, const SDL_Rect& bounds, SDL_Color mod, bool avx2) {
  // Texels on the far edge of the texture's part step back inside it.
  const std::int64_t maxU = std::max({s0.x, s1.x, s2.x});
  const std::int64_t maxV = std::max({s0.y, s1.y, s2.y});
  if (maxU > std::min({s0.x, s1.x, s2.x}))
    for (Point64* p : {&s0, &s1, &s2}) p->x -= p->x == maxU ? 1 : 0;
  if (maxV > std::min({s0.y, s1.y, s2.y}))
    for (Point64* p : {&s0, &s1, &s2}) p->y -= p->y == maxV ? 1 : 0;
  // texel = (w0·(s0 − s2) + w1·(s1 − s2) + s2·area) / area
  const std::int64_t au = s0.x - s2.x, bu = s1.x - s2.x, av = s0.y - s2.y, bv = s1.y - s2.y;
  const auto* texels = static_cast<const std::uint8_t*>(src->pixels);
  auto* frame = static_cast<std::uint8_t*>(dst->pixels);
  std::uint32_t run[kTriangleRun];
  TriangleWalk walk;
  walk.Walk(d0, d1, d2, bounds, [&](int x, int y, int n, std::int64_t w0, std::int64_t w1) {
    TexelStep u;
    TexelStep v;
    u.Start(w0 * au + w1 * bu + s2.x * walk.area, walk.step0 * au + walk.step1 * bu, walk.area);
    v.Start(w0 * av + w1 * bv + s2.y * walk.area, walk.step0 * av + walk.step1 * bv, walk.area);
    auto* d = reinterpret_cast<std::uint32_t*>(frame + static_cast<std::ptrdiff_t>(y) * dst->pitch) + x;
    for (int left = n; left > 0;) {
      const int m = std::min(left, kTriangleRun);
      for (int i = 0; i < m; ++i, u.Next(), v.Next())
        run[i] = reinterpret_cast<const std::uint32_t*>(texels + v.q * src->pitch)[u.q];
      BlendSpan<kMode>(run, d, m, mod, avx2);
      d += m;
      left -= m;
    }
  });
}

// A quad SDL's triangles take: one colour, turned (not upright), corners in SDL's int range;
// its corners in SDL's fixed point, the screen's top-left at origin.
bool TurnedQuadCorners(const SDL_Vertex (&v)[4], SDL_Point origin, Point64 (&d)[4]) {
  constexpr float kMaxCoordinate = 1 << 20;
  bool upright = true;
  for (int i = 0; i < 4; ++i) {
    const SDL_Vertex& a = v[i];
    const SDL_Vertex& b = v[(i + 1) % 4];
    if (a.color.r != b.color.r || a.color.g != b.color.g || a.color.b != b.color.b || a.color.a != b.color.a)
      return false;
    if (!(std::fabs(a.position.x) < kMaxCoordinate && std::fabs(a.position.y) < kMaxCoordinate)) return false;
    upright = upright && (a.position.x == b.position.x || a.position.y == b.position.y);
    d[i] = {(std::int64_t{static_cast<int>(a.position.x)} + origin.x) * 2,
            (std::int64_t{static_cast<int>(a.position.y)} + origin.y) * 2};
  }
  return !upright;
}

#ifdef KESTREL_BLIT_AVX2
__attribute__((target("avx2"))) int FillRowAvx2(std::uint32_t* d, int n, std::uint32_t pixel) {
  const __m256i v = _mm256_set1_epi32(static_cast<int>(pixel));
  int i = 0;
  for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), v);
  return i;
}
#endif

// One row of a fill: wide stores (the compiler leaves std::fill_n a store per pixel).
void FillRow(std::uint32_t* d, int n, std::uint32_t pixel, [[maybe_unused]] bool avx2) {
  int i = 0;
#ifdef KESTREL_BLIT_AVX2
  if (avx2) i = FillRowAvx2(d, n, pixel);
#endif
#ifdef __SSE2__
  const __m128i v = _mm_set1_epi32(static_cast<int>(pixel));
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
#endif
  for (; i < n; ++i) d[i] = pixel;
}

}  // namespace

void CopyPixels(const SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst, int x, int y) {
  const auto* s = static_cast<const std::uint8_t*>(src->pixels) + static_cast<std::ptrdiff_t>(from.y) * src->pitch +
                  static_cast<std::ptrdiff_t>(from.x) * 4;
  auto* d = static_cast<std::uint8_t*>(dst->pixels) + static_cast<std::ptrdiff_t>(y) * dst->pitch +
            static_cast<std::ptrdiff_t>(x) * 4;
  for (int row = 0; row < from.h; ++row, s += src->pitch, d += dst->pitch)
    std::memcpy(d, s, static_cast<std::size_t>(from.w) * 4);
}

void FillPixels(SDL_Surface* dst, const SDL_Rect& rect, Uint32 pixel) {
  const bool avx2 = UseAvx2();
  auto* row = static_cast<std::uint8_t*>(dst->pixels) + static_cast<std::ptrdiff_t>(rect.y) * dst->pitch +
              static_cast<std::ptrdiff_t>(rect.x) * 4;
  for (int y = 0; y < rect.h; ++y, row += dst->pitch) FillRow(reinterpret_cast<std::uint32_t*>(row), rect.w, pixel, avx2);
}

void BlendFillPixels(SDL_Surface* dst, const SDL_Rect& rect, SDL_Color color) {
  const bool avx2 = UseAvx2();
  // A row of the colour, blended as a copy's row of it is (SDL's fill blends by the same rules).
  std::uint32_t run[kTriangleRun];
  std::fill_n(run, kTriangleRun, ArgbOf(color));
  auto* row = static_cast<std::uint8_t*>(dst->pixels) + static_cast<std::ptrdiff_t>(rect.y) * dst->pitch +
              static_cast<std::ptrdiff_t>(rect.x) * 4;
  for (int y = 0; y < rect.h; ++y, row += dst->pitch) {
    auto* d = reinterpret_cast<std::uint32_t*>(row);
    for (int x = 0; x < rect.w; x += kTriangleRun)
      BlendSpan<BlitMode::Blend>(run, d + x, std::min(kTriangleRun, rect.w - x), {255, 255, 255, 255}, avx2);
  }
}

void RowSpansOf(const SDL_Surface* surface, int w, int h, std::vector<RowSpan>& out) {
  out.assign(static_cast<std::size_t>(h), RowSpan{});
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * surface->pitch);
    // The first and last pixel seen, and the widest clear gap between them.
    int first = -1;
    int last = -1;
    int gapFrom = 0;
    int gapTo = 0;
    for (int x = 0; x < w; ++x) {
      if ((row[x] >> 24) == 0) continue;
      if (first < 0) first = x;
      else if (x - last - 1 > gapTo - gapFrom) gapFrom = last + 1, gapTo = x;
      last = x;
    }
    if (first < 0) continue;
    RowSpan& span = out[static_cast<std::size_t>(y)];
    if (gapTo > gapFrom) {
      span = {static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(gapFrom), static_cast<std::uint16_t>(gapTo),
              static_cast<std::uint16_t>(last + 1)};
    } else {
      span = {static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(last + 1), 0, 0};
    }
  }
}

bool BlitArgb(const SDL_Surface* src, const SDL_Rect& from, SDL_Surface* dst, const SDL_Rect& to, const SDL_Rect& clip,
              SDL_Color mod, BlitMode mode, const RowSpan* spans) {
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
    CopyPixels(src, {x0 + dx, y0 + dy, w, h}, dst, x0, y0);
    return true;
  }
  switch (mode) {
    case BlitMode::Copy: BlendRows<BlitMode::Copy>(s, src->pitch, d, dst->pitch, w, h, mod, nullptr, 0, 0); break;
    case BlitMode::Blend:
      BlendRows<BlitMode::Blend>(s, src->pitch, d, dst->pitch, w, h, mod, spans, x0 + dx, y0 + dy);
      break;
    case BlitMode::Add: BlendRows<BlitMode::Add>(s, src->pitch, d, dst->pitch, w, h, mod, spans, x0 + dx, y0 + dy); break;
  }
  return true;
}

bool BlitQuadArgb(const SDL_Surface* src, int texW, int texH, const SDL_Vertex (&v)[4], SDL_Surface* dst,
                  SDL_Point origin, const SDL_Rect& clip, BlitMode mode) {
  if (!src || !dst || mode == BlitMode::Copy || texW <= 0 || texH <= 0 || src->w < texW || src->h < texH ||
      src->format->format != SDL_PIXELFORMAT_ARGB8888 || dst->format->format != SDL_PIXELFORMAT_ARGB8888)
    return false;
  Point64 d[4];
  if (!TurnedQuadCorners(v, origin, d)) return false;
  Point64 s[4];
  for (int i = 0; i < 4; ++i) {
    const SDL_FPoint uv = v[i].tex_coord;
    if (!(uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f)) return false;
    s[i] = {static_cast<int>(uv.x * static_cast<float>(texW)), static_cast<int>(uv.y * static_cast<float>(texH))};
  }
  const SDL_Rect whole{0, 0, dst->w, dst->h};
  SDL_Rect bounds;
  if (!SDL_IntersectRect(&clip, &whole, &bounds)) return true;
  const bool avx2 = UseAvx2();
  const SDL_Color mod = v[0].color;
  for (int t = 1; t <= 2; ++t) {
    if (mode == BlitMode::Add)
      BlitTriangle<BlitMode::Add>(src, s[0], s[t], s[t + 1], d[0], d[t], d[t + 1], dst, bounds, mod, avx2);
    else
      BlitTriangle<BlitMode::Blend>(src, s[0], s[t], s[t + 1], d[0], d[t], d[t + 1], dst, bounds, mod, avx2);
  }
  return true;
}

bool FillQuadArgb(const SDL_Vertex (&v)[4], SDL_Surface* dst, SDL_Point origin, const SDL_Rect& clip,
                  SDL_BlendMode blend, SurfacePtr& scratch) {
  if (!dst || dst->format->format != SDL_PIXELFORMAT_ARGB8888 ||
      (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_ADD))
    return false;
  Point64 d[4];
  if (!TurnedQuadCorners(v, origin, d)) return false;
  const SDL_Rect whole{0, 0, dst->w, dst->h};
  SDL_Rect bounds;
  if (!SDL_IntersectRect(&clip, &whole, &bounds)) return true;
  // SDL draws each triangle into a clear picture of its bounds and blits that with the blend
  // mode: the two triangles cover different pixels, so one picture of both bounds is the same.
  const std::int64_t minX = std::min({d[0].x, d[1].x, d[2].x, d[3].x}) >> 1;
  const std::int64_t minY = std::min({d[0].y, d[1].y, d[2].y, d[3].y}) >> 1;
  const SDL_Rect box{static_cast<int>(minX), static_cast<int>(minY),
                     static_cast<int>((std::max({d[0].x, d[1].x, d[2].x, d[3].x}) >> 1) - minX),
                     static_cast<int>((std::max({d[0].y, d[1].y, d[2].y, d[3].y}) >> 1) - minY)};
  SDL_Rect area;
  if (!SDL_IntersectRect(&box, &bounds, &area)) return true;
  const SDL_Color c = v[0].color;
  const std::uint32_t pixel = ArgbOf(c);
  // The pixels inside set to the colour, in `into`, whose top-left is (left, top) of dst.
  auto fill = [&](SDL_Surface* into, int left, int top) {
    for (int t = 1; t <= 2; ++t) {
      TriangleWalk walk;
      walk.Walk(d[0], d[t], d[t + 1], area, [&](int x, int y, int n, std::int64_t, std::int64_t) {
        FillPixels(into, {x - left, y - top, n, 1}, pixel);
      });
    }
  };
  if (blend == SDL_BLENDMODE_BLEND && c.a == 255) {
    // Every blitter of SDL copies a pixel of alpha 255 and leaves one of alpha 0: the colour
    // goes straight into the frame.
    fill(dst, 0, 0);
    return true;
  }
  if (!scratch || scratch->w < area.w || scratch->h < area.h) {
    scratch.reset(SDL_CreateRGBSurfaceWithFormat(0, std::max(area.w, scratch ? scratch->w : 0),
                                                 std::max(area.h, scratch ? scratch->h : 0), 32,
                                                 SDL_PIXELFORMAT_ARGB8888));
    if (!scratch) return false;
  }
  FillPixels(scratch.get(), {0, 0, area.w, area.h}, 0);
  fill(scratch.get(), area.x, area.y);
  SDL_Rect kept;
  SDL_GetClipRect(dst, &kept);
  SDL_SetClipRect(dst, &bounds);
  SDL_SetSurfaceBlendMode(scratch.get(), blend);
  SDL_Rect from{0, 0, area.w, area.h};
  SDL_Rect to = area;
  SDL_BlitSurface(scratch.get(), &from, dst, &to);
  SDL_SetClipRect(dst, &kept);
  return true;
}

}  // namespace engine::render_detail
