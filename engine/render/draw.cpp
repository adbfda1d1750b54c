// Frame drawing: sprite renderers, then each canvas tree (images and texts).
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/render/renderer_impl.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_renderer.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

using render_detail::LaidLine;

// A polygon vertex: position in screen pixels (top-left origin) and texture coordinates.
struct Vertex {
  float x = 0.0f;
  float y = 0.0f;
  float u = 0.0f;
  float v = 0.0f;
};

SDL_Color ToSdl(const Color& c) {
  auto ch = [](float f) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(f) * 255.0f)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Pixels whose centres lie in [from, to): the rule the triangle rasteriser follows.
int PixelEdge(float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); }

// An upright rectangle (the common case: no rotation, no radial fill) goes through the
// renderer's rectangle fill and blit, many times faster in software than triangles.
// False when the quad is not upright or its texture is mirrored; then the fan draws it.
bool DrawUprightQuad(SDL_Renderer* sdl, SDL_Texture* texture, const std::vector<Vertex>& q, SDL_Color c) {
  if (q.size() != 4) return false;
  // Corners in order bottom-left, bottom-right, top-right, top-left (screen y grows down).
  if (q[0].y != q[1].y || q[2].y != q[3].y || q[0].x != q[3].x || q[1].x != q[2].x) return false;
  if (q[1].x < q[0].x || q[3].y > q[0].y) return false;
  SDL_Rect dst{PixelEdge(q[0].x), PixelEdge(q[3].y), 0, 0};
  dst.w = PixelEdge(q[1].x) - dst.x;
  dst.h = PixelEdge(q[0].y) - dst.y;
  if (dst.w <= 0 || dst.h <= 0) return true;  // covers no pixel centre
  if (!texture) {
    SDL_SetRenderDrawBlendMode(sdl, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(sdl, &dst);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    return true;
  }
  // The texture runs with the quad (u to the right, v downwards); a mirrored one takes the fan.
  if (q[0].u != q[3].u || q[1].u != q[2].u || q[0].v != q[1].v || q[2].v != q[3].v) return false;
  if (q[1].u < q[0].u || q[3].v > q[0].v) return false;
  int tw = 0;
  int th = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return false;
  SDL_Rect src{static_cast<int>(std::lround(q[0].u * static_cast<float>(tw))),
               static_cast<int>(std::lround(q[3].v * static_cast<float>(th))), 0, 0};
  src.w = static_cast<int>(std::lround(q[1].u * static_cast<float>(tw))) - src.x;
  src.h = static_cast<int>(std::lround(q[0].v * static_cast<float>(th))) - src.y;
  if (src.w <= 0 || src.h <= 0) return true;
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  SDL_RenderCopy(sdl, texture, &src, &dst);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  return true;
}

// Draws a convex (or centre-star) polygon as a fan from its first vertex.
void DrawFan(SDL_Renderer* sdl, SDL_Texture* texture, const std::vector<Vertex>& poly, const Color& color) {
  if (poly.size() < 3) return;
  SDL_Color c = ToSdl(color);
  if (c.a == 0) return;
  if (DrawUprightQuad(sdl, texture, poly, c)) return;
  std::vector<SDL_Vertex> verts;
  verts.reserve(poly.size());
  for (const Vertex& p : poly) verts.push_back({{p.x, p.y}, c, {p.u, p.v}});
  std::vector<int> indices;
  indices.reserve((poly.size() - 2) * 3);
  for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) {
    indices.push_back(0);
    indices.push_back(i);
    indices.push_back(i + 1);
  }
  SDL_RenderGeometry(sdl, texture, verts.data(), static_cast<int>(verts.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

// Filled part of the unit rect (u right, v up, both 0..1) as a polygon.
std::vector<Vec2> FillPolygon(const Image& image) {
  float f = image.fillAmount();
  if (f <= 0.0f) return {};
  if (f >= 1.0f) return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  switch (image.fillMethod) {
    case FillMethod::Horizontal:
      if (image.fillOrigin == 1) return {{1 - f, 0}, {1, 0}, {1, 1}, {1 - f, 1}};
      return {{0, 0}, {f, 0}, {f, 1}, {0, 1}};
    case FillMethod::Vertical:
      if (image.fillOrigin == 1) return {{0, 1 - f}, {1, 1 - f}, {1, 1}, {0, 1}};
      return {{0, 0}, {1, 0}, {1, f}, {0, f}};
    case FillMethod::Radial360: {
      static const float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
      float start = kOriginAngle[std::clamp(image.fillOrigin, 0, 3)];
      float dir = image.fillClockwise ? -1.0f : 1.0f;
      float sweep = f * 360.0f;
      auto boundary = [](float deg) {
        float r = deg * Mathf::Deg2Rad;
        float dx = std::cos(r);
        float dy = std::sin(r);
        float m = std::max(std::fabs(dx), std::fabs(dy));
        return Vec2{(dx / m + 1.0f) * 0.5f, (dy / m + 1.0f) * 0.5f};
      };
      std::vector<float> offsets{0.0f};
      for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        float off = std::fmod((corner - start) * dir + 720.0f, 360.0f);
        if (off > 0.0f && off < sweep) offsets.push_back(off);
      }
      std::sort(offsets.begin(), offsets.end());
      offsets.push_back(sweep);
      std::vector<Vec2> poly{{0.5f, 0.5f}};
      for (float off : offsets) poly.push_back(boundary(start + dir * off));
      return poly;
    }
  }
  return {};
}

}  // namespace

int Renderer::Impl::screenW() const { return Runtime::Current() ? Runtime::Current()->screenWidth() : 0; }
int Renderer::Impl::screenH() const { return Runtime::Current() ? Runtime::Current()->screenHeight() : 0; }

void Renderer::Impl::RefreshRootCanvases() {
  for (Canvas* canvas : UI::RootCanvases()) canvas->RefreshRect();
}

void Renderer::Impl::DrawScene(const Color& clear) {
  ++frame;
  SDL_Color c = ToSdl(clear);
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, 255);
  SDL_RenderClear(sdl);
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);

  std::vector<SpriteRenderer*> sprites = FindObjectsOfType<SpriteRenderer>();
  std::stable_sort(sprites.begin(), sprites.end(),
                   [](SpriteRenderer* a, SpriteRenderer* b) { return a->sortingOrder < b->sortingOrder; });
  for (SpriteRenderer* sr : sprites)
    if (sr->enabled()) DrawSpriteRenderer(*sr);

  for (Canvas* canvas : UI::RootCanvases()) DrawCanvas(*canvas);

  if (frame % 60 == 0) {
    glyphs->Prune(frame, 120);
    textures->PruneReleased();
    for (auto it = layouts.begin(); it != layouts.end();)
      it = frame - it->second.lastFrame > 2 ? layouts.erase(it) : std::next(it);
  }
  stats.framesDrawn++;
  stats.glyphRunsRasterised = glyphs->rasterised();
}

void Renderer::Impl::DrawCanvas(Canvas& canvas) {
  UI::ForEachDrawn(canvas, [&](Graphic& g) {
    if (auto* image = dynamic_cast<Image*>(&g)) DrawImage(*image, canvas);
    else if (auto* text = dynamic_cast<Text*>(&g)) DrawText(*text, canvas);
  });
}

void Renderer::Impl::DrawImage(Image& image, Canvas& canvas) {
  Color color = Multiply(image.color(), image.stateTint());
  if (color.a <= 0.0f) return;
  const Transform& t = image.transform();
  float w = t.sizeDelta.x;
  float h = t.sizeDelta.y;
  float x0 = -t.pivot.x * w;
  float y0 = -t.pivot.y * h;
  const auto& sprite = image.sprite();
  SDL_Texture* texture = sprite ? textures->Get(sprite) : nullptr;
  if (texture && image.preserveAspect && sprite->width() > 0 && sprite->height() > 0 && w > 0 && h > 0) {
    float aspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
    if (w / h > aspect) {
      float fw = h * aspect;
      x0 += (w - fw) * 0.5f;
      w = fw;
    } else {
      float fh = w / aspect;
      y0 += (h - fh) * 0.5f;
      h = fh;
    }
  }
  float s = canvas.scaleFactor();
  float cx = static_cast<float>(screenW()) * 0.5f;
  float cy = static_cast<float>(screenH()) * 0.5f;
  std::vector<Vertex> poly;
  for (Vec2 q : FillPolygon(image)) {
    Vec2 p = UI::LocalToCanvas(t, canvas, {x0 + q.x * w, y0 + q.y * h});
    poly.push_back({cx + p.x * s, cy - p.y * s, q.x, 1.0f - q.y});
  }
  DrawFan(sdl, texture, poly, color);
}

void Renderer::Impl::DrawText(Text& text, Canvas& canvas) {
  if (text.text().empty()) return;
  Color base = Multiply(text.color(), text.stateTint());
  if (base.a <= 0.0f) return;
  const Transform& t = text.transform();
  float s = canvas.scaleFactor();
  float rectW = t.sizeDelta.x * s;
  float rectH = t.sizeDelta.y * s;
  int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * s)));
  bool bold = text.fontStyle == FontStyle::Bold;
  bool wrap = text.horizontalOverflow == HorizontalWrapMode::Wrap;

  // Laid out with a marker colour: runs without a colour tag take the live colour when drawn,
  // so colour tweens do not lay the text out again.
  const Color marker{-1.0f, -1.0f, -1.0f, 1.0f};
  const bool bestFit = text.resizeTextForBestFit;
  std::string key = text.text();
  key += '\x1f' + text.font + '\x1f' + std::to_string(px) + (bold ? "b" : "n") + (text.richText ? "r" : "p") + '\x1f' +
         std::to_string(wrap ? rectW : 0.0f) + '\x1f' + std::to_string(text.letterSpacing * s) + '\x1f' +
         std::to_string(text.lineSpacing);
  // The fitted size depends on the whole rect and the size range.
  if (bestFit)
    key += "\x1f" + std::to_string(text.resizeTextMinSize) + ".." + std::to_string(text.resizeTextMaxSize) + '@' +
           std::to_string(rectW) + 'x' + std::to_string(rectH);
  CachedLayout& cached = layouts[&text];
  cached.lastFrame = frame;
  if (cached.key != key || cached.lines.empty()) {
    // Runs in text units: <size> tags as written (parsed against fontSize).
    std::vector<TextRun> unitRuns;
    if (text.richText) unitRuns = RichText::Parse(text.text(), TextStyle{marker, text.fontSize, bold});
    else unitRuns.push_back({text.text(), TextStyle{marker, text.fontSize, bold}});
    render_detail::FontMeasurer measurer(*fonts, text.font);
    render_detail::LayoutParams params{wrap ? rectW : 0.0f, text.letterSpacing * s, text.lineSpacing};
    // Lays the text out with fontSize replaced by size; <size> tags keep their ratio to it.
    auto layoutAt = [&](int size) {
      float ratio = text.fontSize > 0 ? static_cast<float>(size) / static_cast<float>(text.fontSize) : 1.0f;
      std::vector<TextRun> runs = unitRuns;
      for (TextRun& run : runs) {
        float units = text.fontSize > 0                ? static_cast<float>(run.style.size) * ratio
                      : run.style.size == text.fontSize ? static_cast<float>(size)
                                                        : static_cast<float>(run.style.size);
        run.style.size = std::max(1, static_cast<int>(std::lround(units * s)));
      }
      return render_detail::LayoutText(runs, params, measurer);
    };
    if (bestFit) {
      if (text.resizeTextMinSize > text.resizeTextMaxSize)
        Log::Warning("Text " + text.gameObject()->name() + ": best-fit sizes " + std::to_string(text.resizeTextMinSize) +
                     ".." + std::to_string(text.resizeTextMaxSize) + " are reversed; the min size is used");
      render_detail::FittedLayout fitted =
          render_detail::FitLayout(text.resizeTextMinSize, text.resizeTextMaxSize, rectW, rectH, layoutAt);
      cached.fontSize = fitted.size;
      cached.lines = std::move(fitted.lines);
    } else {
      cached.fontSize = text.fontSize;
      cached.lines = layoutAt(text.fontSize);
    }
    cached.key = std::move(key);
    stats.textLayouts++;
  }
  const std::vector<LaidLine>& lines = cached.lines;

  std::size_t shown = lines.size();
  float total = 0.0f;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (text.verticalOverflow == VerticalWrapMode::Truncate && total + lines[i].height > rectH + 0.5f) {
      shown = i;
      break;
    }
    total += lines[i].height;
  }
  int row = static_cast<int>(text.alignment) / 3;  // 0 upper, 1 middle, 2 lower
  int col = static_cast<int>(text.alignment) % 3;  // 0 left, 1 centre, 2 right
  float top = row == 0 ? 0.0f : row == 1 ? (rectH - total) * 0.5f : rectH - total;

  float x0 = -t.pivot.x * t.sizeDelta.x;
  float yTop = (1.0f - t.pivot.y) * t.sizeDelta.y;
  float cx = static_cast<float>(screenW()) * 0.5f;
  float cy = static_cast<float>(screenH()) * 0.5f;
  auto toScreen = [&](float lx, float ly) {
    Vec2 p = UI::LocalToCanvas(t, canvas, {x0 + lx / s, yTop - ly / s});
    return Vec2{cx + p.x * s, cy - p.y * s};
  };
  render_detail::FontMeasurer measurer(*fonts, text.font);
  for (std::size_t i = 0; i < shown; ++i) {
    const LaidLine& line = lines[i];
    float lineX = col == 0 ? 0.0f : col == 1 ? (rectW - line.width) * 0.5f : rectW - line.width;
    for (const auto& span : line.spans) {
      const auto& run = glyphs->Get(*fonts, text.font, span.text, span.style.size, span.style.bold, span.font, frame);
      if (!run.texture) continue;
      Color color = span.style.color.r < 0.0f ? base : Color{span.style.color.r, span.style.color.g, span.style.color.b,
                                                               span.style.color.a * base.a};
      float x = lineX + span.x;
      float y = top + line.ascent - measurer.Ascent(span.style, span.font);
      float w = static_cast<float>(run.width);
      float h = static_cast<float>(run.height);
      Vec2 a = toScreen(x, y + h);
      Vec2 b = toScreen(x + w, y + h);
      Vec2 c = toScreen(x + w, y);
      Vec2 d = toScreen(x, y);
      DrawFan(sdl, run.texture, {{a.x, a.y, 0, 1}, {b.x, b.y, 1, 1}, {c.x, c.y, 1, 0}, {d.x, d.y, 0, 0}}, color);
    }
    top += line.height;
  }
}

void Renderer::Impl::DrawSpriteRenderer(SpriteRenderer& sr) {
  const auto& sprite = sr.sprite();
  if (!sprite || sprite->width() <= 0 || sprite->height() <= 0) return;
  Color color = sr.color();
  if (color.a <= 0.0f) return;
  const Transform& t = sr.transform();
  float ppu = sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit : 100.0f;
  float w = static_cast<float>(sprite->width()) / ppu;
  float h = static_cast<float>(sprite->height()) / ppu;
  Vec3 pos = t.position();
  Vec3 scale = t.lossyScale();
  float rot = t.worldRotationZ() * Mathf::Deg2Rad;
  float cr = std::cos(rot);
  float sn = std::sin(rot);
  float pixelsPerWorld = static_cast<float>(screenH()) / (2.0f * cameraSize);
  float cx = static_cast<float>(screenW()) * 0.5f;
  float cy = static_cast<float>(screenH()) * 0.5f;
  SDL_Texture* texture = textures->Get(sprite);
  std::vector<Vertex> poly;
  const Vec2 unit[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (Vec2 q : unit) {
    float lx = (q.x - 0.5f) * w * scale.x;
    float ly = (q.y - 0.5f) * h * scale.y;
    float wx = pos.x + lx * cr - ly * sn - cameraCentre.x;
    float wy = pos.y + lx * sn + ly * cr - cameraCentre.y;
    float u = sr.flipX ? 1.0f - q.x : q.x;
    float v = sr.flipY ? q.y : 1.0f - q.y;
    poly.push_back({cx + wx * pixelsPerWorld, cy - wy * pixelsPerWorld, u, v});
  }
  DrawFan(sdl, texture, poly, color);
}

}  // namespace engine
