/*
 * Turns each distinct TextInputs into one cached texture. Get looks the inputs up and, on a miss,
 * has Make parse and lay out the text, rasterise each span, composite the spans into one surface,
 * add the outline and upload the result. An entry owns its texture through a raw pointer, which
 * Prune and Clear release, and keeps the surface beside it. Prune judges age by the lastFrame that
 * Get stamps. The textures belong to renderer_, so the renderer must outlive this cache.
 */
#include "engine/render/text_pictures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/hash_combine.h"
#include "engine/log/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/sdl_util.h"
#include "engine/ui/rich_text.h"

namespace engine::render_detail {
namespace {

// Runs laid out with this colour take the Text's colour (or the baked base colour).
constexpr Color kMarker{-1.0f, -1.0f, -1.0f, 1.0f};

// "Over" of a non-premultiplied ARGB8888 span onto the picture, the span's alpha scaled by alpha.
void Composite(const SDL_Surface* span, SDL_Surface* into, int x0, int y0, std::uint32_t alpha) {
  // Nothing is clipped: the caller must place the span wholly inside the target. Rows are stepped
  // by pitch, since a surface may pad them.
  for (int y = 0; y < span->h; ++y) {
    const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(span->pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * span->pitch);
    auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(into->pixels) +
                                                 static_cast<std::ptrdiff_t>(y + y0) * into->pitch) +
                x0;
    for (int x = 0; x < span->w; ++x) {
      const std::uint32_t s = src[x];
      const std::uint32_t sa = ((s >> 24) * alpha + 127) / 255;
      if (sa == 0) continue;
      const std::uint32_t d = dst[x];
      const std::uint32_t da = d >> 24;
      // In both cases the destination has no weight left, so the general formula below would give
      // the source colour anyway.
      if (da == 0 || sa == 255) {
        dst[x] = (sa << 24) | (s & 0xFFFFFFu);
        continue;
      }
      const std::uint32_t keep = da * (255 - sa);  // destination weight, x255
      // Alpha is held times 255 to avoid rounding twice. With sa and da both 128, keep is 16256
      // and outA255 48896, so the alpha becomes 192; a channel of 255 over 0 becomes 170. As sa is
      // not 0 here, the divisor is at least 255.
      const std::uint32_t outA255 = sa * 255 + keep;
      auto mix = [&](int shift) {
        const std::uint32_t sc = (s >> shift) & 0xFF;
        const std::uint32_t dc = (d >> shift) & 0xFF;
        return ((sc * sa * 255 + dc * keep + outA255 / 2) / outA255) << shift;
      };
      dst[x] = (((outA255 + 127) / 255) << 24) | mix(16) | mix(8) | mix(0);
    }
  }
}

// The ink under its outline: copies of it in the outline's colour, shifted by `width` pixels
// left, right, up and down, then the ink itself; `width` more pixels on every side. Empty when
// no surface can be made (the ink alone is drawn then).
SurfacePtr Outline(SDL_Surface* ink, std::uint32_t argb, int width) {
  SurfacePtr shade(SDL_CreateRGBSurfaceWithFormat(0, ink->w, ink->h, 32, kFramePixelFormat));
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, ink->w + 2 * width, ink->h + 2 * width, 32, kFramePixelFormat));
  if (!shade || !out) return {};
  const std::uint32_t rgb = argb & 0xFFFFFFu;
  for (int y = 0; y < ink->h; ++y) {
    const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(ink->pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * ink->pitch);
    auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(shade->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * shade->pitch);
    // Takes the ink's coverage but the outline's colour, so antialiased edges stay soft in the
    // outline.
    for (int x = 0; x < ink->w; ++x) dst[x] = (src[x] & 0xFF000000u) | rgb;
  }
  // Clear pixels that carry the outline's colour, so that filtered scaling does not pull the edge
  // towards black.
  SDL_FillRect(out.get(), nullptr, rgb);
  const std::uint32_t alpha = argb >> 24;
  // The pairs are in units of width, and the ink goes to (1, 1). With width 2, {0, 1} lands at (0,
  // 2), two pixels left of the ink at (2, 2). Overlapping copies add up: two at alpha 128 give
  // 192.
  for (const auto& [dx, dy] : {std::pair{0, 1}, std::pair{2, 1}, std::pair{1, 0}, std::pair{1, 2}})
    Composite(shade.get(), out.get(), dx * width, dy * width, alpha);
  Composite(ink, out.get(), width, width, 255);
  return out;
}

void HashInto(std::size_t& seed, std::size_t v) { seed = static_cast<std::size_t>(HashCombine(seed, v)); }

}  // namespace

// Equality compares every field, so a collision here only costs time. The hash may use only values
// that are equal for equal inputs.
std::size_t TextInputsHash::operator()(const TextInputs& in) const {
  std::size_t h = std::hash<std::string>{}(in.text);
  HashInto(h, std::hash<std::string>{}(in.font));
  HashInto(h, static_cast<std::size_t>(in.fontSize));
  HashInto(h, std::hash<float>{}(in.scale));
  // The three flags take bits 0 to 2 and column the bits above: bold, bestFit and column 2 give 1
  // + 4 + 16 = 21.
  HashInto(h, static_cast<std::size_t>(in.bold) | static_cast<std::size_t>(in.rich) << 1 |
                  static_cast<std::size_t>(in.bestFit) << 2 | static_cast<std::size_t>(in.column) << 3);
  HashInto(h, std::hash<float>{}(in.wrapWidth));
  HashInto(h, std::hash<float>{}(in.letterSpacing));
  HashInto(h, std::hash<float>{}(in.lineSpacing));
  HashInto(h, static_cast<std::size_t>(in.minSize) << 16 ^ static_cast<std::size_t>(in.maxSize));
  HashInto(h, std::hash<float>{}(in.fitWidth));
  HashInto(h, std::hash<float>{}(in.fitHeight));
  HashInto(h, std::hash<float>{}(in.truncateHeight));
  HashInto(h, in.bakedColor);
  HashInto(h, static_cast<std::size_t>(in.outlineColor) << 8 ^ static_cast<std::size_t>(in.outlinePixels));
  return h;
}

// The map's own destruction would free the source surfaces but not the textures, which are raw
// pointers.
TextPictures::~TextPictures() { Clear(); }

TextPicture& TextPictures::Get(const TextInputs& inputs, int frame, FontLibrary& fonts) {
  // Map elements do not move when others are added, so the returned reference holds until Prune or
  // Clear erases the entry. An entry whose texture could not be made is cached too and is not
  // retried while it stays.
  auto [it, inserted] = pictures_.try_emplace(inputs);
  TextPicture& picture = it->second;
  picture.lastFrame = frame;
  if (inserted) Make(inputs, picture, fonts);
  return picture;
}

void TextPictures::Make(const TextInputs& in, TextPicture& picture, FontLibrary& fonts) {
  ++made_;
  std::vector<TextRun> unitRuns;
  if (in.rich) unitRuns = RichText::Parse(in.text, TextStyle{kMarker, in.fontSize, in.bold});
  else unitRuns.push_back({in.text, TextStyle{kMarker, in.fontSize, in.bold}});
  FontMeasurer measurer(fonts, in.font);
  const LayoutParams params{in.wrapWidth, in.letterSpacing, in.lineSpacing};
  // Lays the text out with fontSize replaced by size; <size> tags keep their ratio to it.
  auto layoutAt = [&](int size) {
    const float ratio = in.fontSize > 0 ? static_cast<float>(size) / static_cast<float>(in.fontSize) : 1.0f;
    // Starts from the unscaled runs each time, so sizes tried earlier leave no rounding behind.
    std::vector<TextRun> runs = unitRuns;
    for (TextRun& run : runs) {
      // For fontSize 20 laid out at 10, a run tagged 30 becomes 15 units, and at scale 1.5 it gets
      // 23 pixels. Without a positive fontSize there is no ratio: runs at the base size take the
      // new size and the others keep theirs.
      const float units = in.fontSize > 0                ? static_cast<float>(run.style.size) * ratio
                          : run.style.size == in.fontSize ? static_cast<float>(size)
                                                          : static_cast<float>(run.style.size);
      run.style.size = std::max(1, static_cast<int>(std::lround(units * in.scale)));
    }
    return LayoutText(runs, params, measurer);
  };
  std::vector<LaidLine> lines;
  if (in.bestFit) {
    FittedLayout fitted = FitLayout(in.minSize, in.maxSize, in.fitWidth, in.fitHeight, layoutAt);
    picture.fontSize = fitted.size;
    lines = std::move(fitted.lines);
  } else {
    picture.fontSize = in.fontSize;
    lines = layoutAt(in.fontSize);
  }

  // Drops whole lines from the first that does not fit: with truncateHeight 50 and lines of 20,
  // the third would reach 60, so two are shown. The slack matches LayoutFits, so a layout fitted
  // to the same height loses no line.
  std::size_t shown = lines.size();
  float total = 0.0f;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (in.truncateHeight >= 0.0f && total + lines[i].height > in.truncateHeight + 0.5f) {
      shown = i;
      break;
    }
    total += lines[i].height;
  }
  float widest = 0.0f;
  for (std::size_t i = 0; i < shown; ++i) widest = std::max(widest, lines[i].width);
  // Set before anything is rasterised, so a text with nothing to draw still reports its size.
  picture.blockWidth = widest;
  picture.blockHeight = total;

  // Each span rasterised on its own, placed in whole pixels from the block's top-left.
  struct Placed {
    SDL_Surface* surface;
    int x;
    int y;
    std::uint32_t alpha;
  };
  std::vector<Placed> placed;
  bool anyColour = false;
  // Only shown lines count: a colour tag in a truncated line does not cause baking.
  for (std::size_t i = 0; i < shown; ++i)
    for (const LaidSpan& span : lines[i].spans) anyColour = anyColour || span.style.color.r >= 0.0f;
  // Without a baked colour the ink stays white for a later tint, which would tint the outline as
  // well, so no outline is made.
  const bool outlined = in.outlinePixels > 0 && (in.outlineColor >> 24) != 0 && in.bakedColor != 0;
  picture.baked = (anyColour || outlined) && in.bakedColor != 0;
  const SDL_Color base = picture.baked ? SDL_Color{static_cast<Uint8>(in.bakedColor >> 16),
                                                   static_cast<Uint8>(in.bakedColor >> 8),
                                                   static_cast<Uint8>(in.bakedColor), 255}
                                       : SDL_Color{255, 255, 255, 255};
  // The bounds start inverted, so the first span sets all four.
  int x0 = INT_MAX;
  int y0 = INT_MAX;
  int x1 = INT_MIN;
  int y1 = INT_MIN;
  float top = 0.0f;
  for (std::size_t i = 0; i < shown; ++i) {
    const LaidLine& line = lines[i];
    // Aligned against the widest shown line: in a block of 100, a line of 60 starts at 20 when
    // centred and at 40 on the right.
    const float lineX = in.column == 0 ? 0.0f : in.column == 1 ? (widest - line.width) * 0.5f : widest - line.width;
    for (const LaidSpan& span : line.spans) {
      TTF_Font* font = fonts.Get(in.font, span.style.size, span.style.bold, span.font);
      if (!font || span.text.empty()) continue;
      const bool tagged = span.style.color.r >= 0.0f;
      const SDL_Color colour = tagged && picture.baked ? SDL_Color{ChannelByte(span.style.color.r), ChannelByte(span.style.color.g),
                                                                   ChannelByte(span.style.color.b), 255}
                                                       : base;
      SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, span.text.c_str(), colour);
      if (!rendered) continue;
      SDL_Surface* argb = rendered->format->format == SDL_PIXELFORMAT_ARGB8888
                              ? rendered
                              : SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
      static_assert(kFramePixelFormat == SDL_PIXELFORMAT_ARGB8888, "Composite writes ARGB8888");
      // The original goes before the null test, so a failed conversion does not leak it. From here
      // argb is owned by hand until the loop at the end of Make frees it.
      if (argb != rendered) SDL_FreeSurface(rendered);
      if (!argb) continue;
      const float x = lineX + span.x;
      // Puts the spans of a line on one baseline: with ascents 30 and 20 in it, the smaller span
      // starts 10 pixels lower.
      const float y = top + line.ascent - measurer.Ascent(span.style, span.font);
      // The tag's alpha is not in the rendered colour; Composite applies it later.
      const Placed p{argb, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                     tagged && picture.baked ? ChannelByte(span.style.color.a) : 255u};
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x + argb->w);
      y1 = std::max(y1, p.y + argb->h);
      placed.push_back(p);
    }
    top += line.height;
  }
  if (placed.empty() || x1 <= x0 || y1 <= y0) return;

  SurfacePtr picturePixels(SDL_CreateRGBSurfaceWithFormat(0, x1 - x0, y1 - y0, 32, kFramePixelFormat));
  if (SDL_Surface* into = picturePixels.get()) {
    // Clear texels keep the ink's colour, so that scaling (which filters colour and alpha
    // apart) does not darken the edges.
    SDL_FillRect(into, nullptr, std::uint32_t{base.r} << 16 | std::uint32_t{base.g} << 8 | base.b);
    // Subtracting the bounds' corner keeps each span inside the picture, as Composite requires.
    for (const Placed& p : placed) Composite(p.surface, into, p.x - x0, p.y - y0, p.alpha);
    // An empty result leaves the plain ink and its offsets. Otherwise the corner moves out by the
    // outline's width, so the ink stays put: with x0 3 and width 2, the texture starts at 1 and
    // the ink lies 2 pixels inside it.
    if (SurfacePtr framed = outlined ? Outline(into, in.outlineColor, in.outlinePixels) : SurfacePtr{}) {
      picturePixels = std::move(framed);
      x0 -= in.outlinePixels;
      y0 -= in.outlinePixels;
    }
  }
  // Fetched again because the outlined surface may have replaced, and thereby freed, the earlier
  // one.
  if (SDL_Surface* into = picturePixels.get()) {
    picture.texture = SDL_CreateTextureFromSurface(renderer_, into);
    if (picture.texture) {
      SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
      picture.serial = NextTextureSerial();
      picture.width = into->w;
      picture.height = into->h;
      picture.offsetX = static_cast<float>(x0);
      picture.offsetY = static_cast<float>(y0);
      // Handed over only on success; otherwise the surface is freed on leaving Make and the
      // picture keeps its null texture.
      picture.source = std::move(picturePixels);
    } else {
      Log::Warning(std::string("Text texture failed: ") + SDL_GetError());
    }
  }
  for (const Placed& p : placed) SDL_FreeSurface(p.surface);
}

void TextPictures::Prune(int frame, int maxAge) {
  // The limit is inclusive: with maxAge 10, a picture last used in frame 5 survives frame 15 and
  // goes in frame 16. References to dropped pictures become invalid.
  DestroyTexturesIf(pictures_, [frame, maxAge](const TextPicture& p) { return frame - p.lastFrame > maxAge; });
}

void TextPictures::Clear() {
  DestroyTexturesIf(pictures_, [](const TextPicture&) { return true; });
}

}  // namespace engine::render_detail
