// Frame drawing: the scene written as a draw list (sprite renderers, then each canvas tree of
// images and texts), then only what changed since the frame the target shows is drawn again.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/render/blit.h"
#include "engine/render/renderer_impl.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/mesh_graphic.h"
#include "engine/ui/sprite_renderer.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

using render_detail::TextureRef;

// Text layouts unused this many drawn frames are dropped; pictures, which other texts may
// share, after kPictureMaxAge. Both are pruned every kPruneInterval frames, in the same pass.
constexpr int kPruneInterval = 60;
// States age out long before pictures do. A state points into the picture cache and stamps its
// picture whenever it is used, so a state that survives pruning has a picture at most 2 frames
// old. This age must stay below kPictureMaxAge, or a kept state could point at a dropped picture.
constexpr int kTextStateMaxAge = 2;
constexpr int kPictureMaxAge = 120;

SDL_Color ToSdl(const Color& c) {
  using render_detail::ChannelByte;
  return {ChannelByte(c.r), ChannelByte(c.g), ChannelByte(c.b), ChannelByte(c.a)};
}

bool SameColour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Multiplied as floats, so a tinted colour is cut to bytes just once, in ToSdl.
Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Pixels whose centres lie in [from, to): the rule the triangle rasteriser follows.
int PixelEdge(float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); }

SDL_Vertex MakeVertex(float x, float y, float u, float v, SDL_Color c) { return {{x, y}, c, {u, v}}; }

// Filled part of the unit rect (u right, v up, both 0..1) as a polygon, into out.
void FillPolygon(const Image& image, std::vector<Vec2>& out) {
  // An empty polygon means nothing to draw: AddImage skips anything under three points.
  out.clear();
  const float f = image.fillAmount();
  if (f <= 0.0f) return;
  if (f >= 1.0f) {
    // Bottom-left, bottom-right, top-right, top-left: the corner order AddQuad expects, which the
    // horizontal and vertical fills keep too.
    out.assign({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    return;
  }
  switch (image.fillMethod) {
    case FillMethod::Horizontal:
      // Origin 1 fills from the right, any other value from the left: with f = 0.25 the strip runs
      // from x 0.75 to 1, or from 0 to 0.25.
      if (image.fillOrigin == 1) out.assign({{1 - f, 0}, {1, 0}, {1, 1}, {1 - f, 1}});
      else out.assign({{0, 0}, {f, 0}, {f, 1}, {0, 1}});
      return;
    case FillMethod::Vertical:
      if (image.fillOrigin == 1) out.assign({{0, 1 - f}, {1, 1 - f}, {1, 1}, {0, 1}});
      else out.assign({{0, 0}, {1, 0}, {1, f}, {0, f}});
      return;
    case FillMethod::Radial360: {
      // Start angles in degrees, counter-clockwise from the right with y up: origin 0 starts at
      // the bottom, 1 at the right, 2 at the top, 3 at the left. The clamp below keeps other
      // values inside the table.
      static const float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
      const float start = kOriginAngle[std::clamp(image.fillOrigin, 0, 3)];
      const float dir = image.fillClockwise ? -1.0f : 1.0f;
      const float sweep = f * 360.0f;
      // Where a ray from the centre meets the square's edge: dividing by the larger component
      // pushes the direction out to the border. 0 degrees gives (1, 0.5) and 45 degrees the corner
      // (1, 1). Sine and cosine are not both 0, so m is above 0.
      auto boundary = [](float deg) {
        float r = deg * Mathf::Deg2Rad;
        float dx = std::cos(r);
        float dy = std::sin(r);
        float m = std::max(std::fabs(dx), std::fabs(dy));
        return Vec2{(dx / m + 1.0f) * 0.5f, (dy / m + 1.0f) * 0.5f};
      };
      // Room for the start (0), up to four corners and the end of the sweep.
      float offsets[6] = {0.0f};
      int count = 1;
      for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // Distance from the start to the corner in the sweep's direction, within 0..360. The
        // difference can reach -405, so two turns are added to keep fmod's argument positive. From
        // the top (90) clockwise, the corner at 45 lies at 45 and the one at 315 at 135; with f =
        // 0.5 (sweep 180) these two are kept, and those at 225 and 315 are left out.
        float off = std::fmod((corner - start) * dir + 720.0f, 360.0f);
        if (off > 0.0f && off < sweep) offsets[count++] = off;
      }
      // At most four corners: sorted in place.
      for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && offsets[j] < offsets[j - 1]; --j) std::swap(offsets[j], offsets[j - 1]);
      // Each kept corner lies before the sweep's end, so the end can be added after sorting.
      offsets[count++] = sweep;
      // The centre comes first because the polygon is drawn as a fan from its first point; past
      // half a turn the shape is no longer convex, and a fan from another point would cover the
      // wrong area.
      out.push_back({0.5f, 0.5f});
      for (int i = 0; i < count; ++i) out.push_back(boundary(start + dir * offsets[i]));
      return;
    }
  }
}

}  // namespace

// Without a current Runtime both sizes are 0.
int Renderer::Impl::screenW() const { return Runtime::Current() ? Runtime::Current()->screenWidth() : 0; }
int Renderer::Impl::screenH() const { return Runtime::Current() ? Runtime::Current()->screenHeight() : 0; }

void Renderer::Impl::RefreshRootCanvases() {
  UI::RootCanvases(canvases);
  for (Canvas* canvas : canvases) canvas->RefreshRect();
}

// Builds the whole draw list, lets Paint redraw what differs, then prunes now and then. Pruning
// comes last, when the texts of this frame have stamped their states and pictures with the current
// frame number. The frame counts as drawn even if no pixel changed.
void Renderer::Impl::DrawScene() {
  BuildFrame();
  Paint();
  if (frame % kPruneInterval == 0) {
    // States go before pictures, so none is left pointing at a picture that the next call drops.
    for (auto it = textStates.begin(); it != textStates.end();)
      it = frame - it->second.lastFrame > kTextStateMaxAge ? textStates.erase(it) : std::next(it);
    texts->Prune(frame, kPictureMaxAge);
    textures->PruneReleased();
  }
  stats.framesDrawn++;
  stats.textsRasterised = texts->made();
}

// Writes the frame into building in paint order: background, sprites by sorting order, then the
// canvases, which therefore cover the sprites. Nothing is drawn here.
void Renderer::Impl::BuildFrame() {
  ++frame;
  building.Clear();
  SDL_Color clear = ToSdl(clearColor);
  // The background is opaque whatever clearColor's alpha, so nothing of the previous frame shows
  // through.
  clear.a = 255;
  building.AddFill({0, 0, viewport.w, viewport.h}, clear);

  if (SpriteRenderer::liveCount() > 0) {
    sprites.clear();
    for (const auto& root : SceneRoots()) {
      if (root->destroyed()) continue;
      root->VisitTree(false, [this](const GameObject& o) {
        for (const auto& c : o.components())
          if (auto* sr = dynamic_cast<SpriteRenderer*>(c.get()); sr && !sr->destroyed() && sr->enabled())
            sprites.push_back({sr->sortingOrder, sprites.size(), sr});
        return true;
      });
    }
    // std::sort does not keep equal elements in order, so the visit number breaks ties: orders 1,
    // 0, 1 are drawn as second, first, third. Without it, sprites of equal order could swap places
    // from one frame to the next.
    std::sort(sprites.begin(), sprites.end(), [](const SortedSprite& a, const SortedSprite& b) {
      return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    for (const SortedSprite& s : sprites) AddSpriteRenderer(*s.renderer);
  }

  UI::RootCanvases(canvases);
  for (Canvas* canvas : canvases)
    UI::ForEachDrawn(*canvas, [this, canvas](Graphic& g) {
      // The casts are unchecked: a graphic's kind must match its real class.
      switch (g.graphicKind()) {
        case Graphic::Kind::Image: AddImage(static_cast<Image&>(g), *canvas); break;
        case Graphic::Kind::Text: AddText(static_cast<Text&>(g), *canvas); break;
        case Graphic::Kind::Mesh: AddMesh(static_cast<MeshGraphic&>(g), *canvas); break;
      }
    });
  // Done before Paint compares the lists; shown was once building, so both sides have been through
  // the same step.
  building.Optimise({0, 0, viewport.w, viewport.h});
}

// Compares building with shown, redraws only the damaged rectangles and makes building the new
// shown. When shownValid is false, the target's content is not relied on and the whole screen is
// damage.
void Renderer::Impl::Paint() {
  const SDL_Rect screen{0, 0, viewport.w, viewport.h};
  // With the WindowTexture backend there is no surface to write to, and the SDL renderer draws the
  // commands instead.
  const render_detail::DrawList::Surface into{backend == Backend::WindowTexture ? nullptr : surface, viewport.x,
                                              viewport.y, &scaled};
  if (shownValid) {
    building.Damage(shown, screen, render_detail::DrawList::StretchesWhole(into), damage);
  } else {
    damage.assign(1, screen);
  }
  if (damage.empty()) stats.pixelsRedrawn = 0;
  if (!damage.empty()) {
    if (target) {
      SDL_SetRenderTarget(sdl, target);
    } else if (window) {
      const SDL_Rect vp{viewport.x, viewport.y, viewport.w, viewport.h};
      SDL_RenderSetViewport(sdl, &vp);
    }
    // The draw list covers the viewport alone, so the bars around it are filled here, when the old
    // content cannot be kept. The damage rectangles do not include them either, hence presentAll.
    if (!shownValid && backend == Backend::WindowSurface) {
      // The letterbox bars too.
      const SDL_Color c = ToSdl(clearColor);
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, c.r, c.g, c.b));
      presentAll = true;
    }
    scaled.BeginFrame();
    if (into.surface && SDL_MUSTLOCK(into.surface)) SDL_LockSurface(into.surface);
    // Must run before damage is read below: on making a new backdrop it replaces damage with the
    // whole screen.
    const std::size_t kept = KeepBackdrop(into);
    if (into.surface) {  // the damage rectangles are apart: one pass over the commands
      // The backdrop has the viewport's size and starts at 0, 0, while the surface may hold the
      // viewport further in, hence the shift by into.x and into.y. It restores what the first kept
      // commands would draw.
      if (kept)
        for (const SDL_Rect& r : damage) render_detail::CopyPixels(backdrop.get(), r, into.surface, r.x + into.x, r.y + into.y);
      building.ReplayApart(sdl, damage, screen, into, kept);
    } else {  // a renderer of its own draws: no backdrop is kept for it
      for (const SDL_Rect& r : damage) building.Replay(sdl, r, into, kept);
    }
    if (into.surface && SDL_MUSTLOCK(into.surface)) SDL_UnlockSurface(into.surface);
    stats.pixelsRedrawn = 0;
    for (const SDL_Rect& r : damage) stats.pixelsRedrawn += static_cast<long>(r.w) * r.h;
    // Added to, not replaced, so areas painted by an earlier frame and not yet presented stay
    // listed.
    unpresented.insert(unpresented.end(), damage.begin(), damage.end());
  }
  // Swapped even when nothing was damaged. The old list becomes building, which the next
  // BuildFrame clears.
  std::swap(building, shown);
  shownValid = true;
}

// Returns how many leading commands of building the backdrop picture already holds, 0 for none. It
// keeps a valid backdrop, drops one whose commands changed, and makes a new one once the start of
// the list has settled. Making one draws into the surface and widens damage.
std::size_t Renderer::Impl::KeepBackdrop(const render_detail::DrawList::Surface& into) {
  const SDL_Rect screen{0, 0, viewport.w, viewport.h};
  if (!render_detail::DrawList::StretchesWhole(into)) {
    backdropCount = 0;
    return 0;
  }
  // Valid only while size and pixel format match and all its commands still lead the list. With 40
  // commands kept and a change in the thirteenth, the common prefix is 12 and the backdrop is
  // dropped; a prefix longer than 40 leaves it as it is.
  if (backdropCount && (!backdrop || backdrop->w != viewport.w || backdrop->h != viewport.h ||
                        backdrop->format->format != into.surface->format->format ||
                        building.CommonPrefix(backdropList) < backdropCount))
    backdropCount = 0;
  if (backdropCount) return backdropCount;
  // A new backdrop: the leading commands that two frames in a row left as they were.
  const std::size_t stable = shownValid ? building.CommonPrefix(shown) : 0;
  // The same prefix length is needed in two checks running, so a start that is still changing does
  // not cause a new backdrop each frame. Lengths of 50 and then 50 settle (if the minimum allows
  // 50); 50 and then 49 do not.
  const bool settled = stable >= kMinBackdropCommands && stable == lastStablePrefix;
  lastStablePrefix = stable;
  if (!settled) return 0;
  if (!backdrop || backdrop->w != viewport.w || backdrop->h != viewport.h ||
      backdrop->format->format != into.surface->format->format) {
    // Same format as the surface, because CopyPixels moves raw 4-byte pixels without converting.
    // If this fails, backdropCount is still 0 and the frame is drawn from the full list.
    backdrop.reset(SDL_CreateRGBSurfaceWithFormat(0, viewport.w, viewport.h, 32, into.surface->format->format));
    if (!backdrop) return 0;
  }
  // Drawn alone over the whole screen (hidden only by what hides it among themselves), kept,
  // and the rest of the frame drawn over it.
  backdropList.AssignPrefix(building, stable);
  backdropList.Optimise(screen);
  backdropList.Replay(sdl, screen, into);
  // SDL queues render commands; without the flush the copy below could miss some of them.
  SDL_RenderFlush(sdl);
  render_detail::CopyPixels(into.surface, {into.x, into.y, viewport.w, viewport.h}, backdrop.get(), 0, 0);
  backdropCount = stable;
  // The replay above covered the whole viewport with the leading commands alone, wiping everything
  // drawn over them, so the original damage is no longer enough.
  damage.assign(1, screen);  // the rest over the whole screen
  return stable;
}

// Adds one quad of a single colour by the cheapest command that fits: a fill, a copy or a triangle
// fan. The corners' own colours are ignored in favour of c.
void Renderer::Impl::AddQuad(const TextureRef& texture, const SDL_Vertex (&q)[4], SDL_Color c, SDL_BlendMode blend) {
  // Corners in order bottom-left, bottom-right, top-right, top-left (screen y grows down). An
  // upright rectangle goes through the rectangle fill or copy, far cheaper in software than
  // triangles; a turned or mirrored one through triangles. Both cover the same pixels.
  const bool upright = q[0].position.y == q[1].position.y && q[2].position.y == q[3].position.y &&
                       q[0].position.x == q[3].position.x && q[1].position.x == q[2].position.x &&
                       q[1].position.x >= q[0].position.x && q[3].position.y <= q[0].position.y;
  // A copy cannot mirror or turn the texture, so the coordinates must run left to right and top to
  // bottom. Without a texture they do not matter.
  const bool straightTexture = !texture.texture ||
                               (q[0].tex_coord.x == q[3].tex_coord.x && q[1].tex_coord.x == q[2].tex_coord.x &&
                                q[0].tex_coord.y == q[1].tex_coord.y && q[2].tex_coord.y == q[3].tex_coord.y &&
                                q[1].tex_coord.x >= q[0].tex_coord.x && q[3].tex_coord.y <= q[0].tex_coord.y);
  // AddFill takes no blend mode, so an untextured additive quad goes on to the triangles.
  if (upright && straightTexture && (texture.texture || blend == SDL_BLENDMODE_BLEND)) {
    // Both edges are rounded and then subtracted, so quads that share an edge neither overlap nor
    // leave a gap. From x 10.4 to 20.6 the edges are 10 and 21, a width of 11: the pixels with
    // centres 10.5 to 20.5.
    SDL_Rect dst{PixelEdge(q[0].position.x), PixelEdge(q[3].position.y), 0, 0};
    dst.w = PixelEdge(q[1].position.x) - dst.x;
    dst.h = PixelEdge(q[0].position.y) - dst.y;
    if (dst.w <= 0 || dst.h <= 0) return;  // covers no pixel centre
    if (!texture.texture) {
      building.AddFill(dst, c);
      return;
    }
    const float tw = static_cast<float>(texture.width);
    const float th = static_cast<float>(texture.height);
    // Texture coordinates to whole texels, the nearest edge: on a texture 64 wide, 0.25 to 0.75
    // becomes x 16, width 32.
    SDL_Rect src{static_cast<int>(std::lround(q[0].tex_coord.x * tw)), static_cast<int>(std::lround(q[3].tex_coord.y * th)),
                 0, 0};
    src.w = static_cast<int>(std::lround(q[1].tex_coord.x * tw)) - src.x;
    src.h = static_cast<int>(std::lround(q[0].tex_coord.y * th)) - src.y;
    building.AddCopy(texture, src, dst, c, blend);
    return;
  }
  SDL_Vertex v[4] = {q[0], q[1], q[2], q[3]};
  for (SDL_Vertex& vertex : v) vertex.color = c;
  building.AddFan(texture.texture, texture.serial, v, 4, blend, texture.source);
}

// Turns an image into a polygon in its own rect, cuts it to the filled part, places it on the
// canvas and adds it as a quad or fan. Without a sprite the texture is empty and the shape is
// plain colour.
void Renderer::Impl::AddImage(Image& image, Canvas& canvas) {
  const Color color = Multiply(image.color(), image.stateTint());
  if (color.a <= 0.0f) return;
  const SDL_Color c = ToSdl(color);
  // A very small alpha above 0 can still become byte 0, which would draw nothing.
  if (c.a == 0) return;
  const Transform& t = image.transform();
  float w = t.sizeDelta.x;
  float h = t.sizeDelta.y;
  float x0 = -t.pivot.x * w;
  float y0 = -t.pivot.y * h;
  const auto& sprite = image.sprite();
  const TextureRef& texture = sprite ? textures->Get(sprite) : TextureRef{};
  if (texture.texture && image.preserveAspect && sprite->width() > 0 && sprite->height() > 0 && w > 0 && h > 0) {
    const float aspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
    // Shrinks the longer side and centres the rest. A 100 x 50 sprite (aspect 2) in a 300 x 100
    // rect becomes 200 wide, moved right by 50; in a 100 x 100 rect it becomes 50 high, moved up
    // by 25.
    if (w / h > aspect) {
      const float fw = h * aspect;
      x0 += (w - fw) * 0.5f;
      w = fw;
    } else {
      const float fh = w / aspect;
      y0 += (h - fh) * 0.5f;
      h = fh;
    }
  }
  FillPolygon(image, fillPolygon);
  if (fillPolygon.size() < 3) return;
  const float s = canvas.scaleFactor();
  const float cx = static_cast<float>(screenW()) * 0.5f;
  const float cy = static_cast<float>(screenH()) * 0.5f;
  const UI::Placement placement = UI::PlacementOf(t);
  fan.clear();
  for (Vec2 q : fillPolygon) {
    const Vec2 p = UI::PlacedToCanvas(canvas, placement, {x0 + q.x * w, y0 + q.y * h});
    // Canvas positions have their origin at the screen's centre with y up, screen pixels at the
    // top-left with y down, hence the minus sign and the flipped v. The texture coordinates follow
    // the polygon's points, so a partial fill crops the picture instead of squeezing it.
    fan.push_back(MakeVertex(cx + p.x * s, cy - p.y * s, q.x, 1.0f - q.y, c));
  }
  // A radial fill that passes one corner also has four points. AddQuad checks the shape itself, so
  // such a polygon becomes a copy only when it really is an upright rectangle.
  if (fan.size() == 4) {
    const SDL_Vertex quad[4] = {fan[0], fan[1], fan[2], fan[3]};
    AddQuad(texture, quad, c);
  } else {
    building.AddFan(texture.texture, texture.serial, fan.data(), static_cast<int>(fan.size()));
  }
}

// Gathers everything the text's picture depends on and fetches a picture only when that differs
// from last time. Position, rotation and tint are not among the inputs, so moving or fading a text
// reuses its picture.
const Renderer::Impl::TextState& Renderer::Impl::TextStateFor(Text& text, Canvas& canvas) {
  const Transform& t = text.transform();
  const float s = canvas.scaleFactor();
  const float rectW = t.sizeDelta.x * s;
  const float rectH = t.sizeDelta.y * s;
  // One scratch object serves all texts, so each field must be set on every call, or the previous
  // text's value would leak in.
  render_detail::TextInputs& in = inputs;
  in.text = text.text();
  in.font = text.font;
  in.fontSize = text.fontSize;
  in.scale = s;
  in.bold = text.fontStyle == FontStyle::Bold;
  in.rich = text.richText;
  in.wrapWidth = text.horizontalOverflow == HorizontalWrapMode::Wrap ? rectW : 0.0f;
  in.letterSpacing = text.letterSpacing * s;
  in.lineSpacing = text.lineSpacing;
  in.bestFit = text.resizeTextForBestFit;
  // Settings that have no effect are held at a fixed value, here and below, so that changing them
  // does not cause a new layout.
  in.minSize = in.bestFit ? text.resizeTextMinSize : 0;
  in.maxSize = in.bestFit ? text.resizeTextMaxSize : 0;
  in.fitWidth = in.bestFit ? rectW : 0.0f;
  in.fitHeight = in.bestFit ? rectH : 0.0f;
  // -1 means no limit, since 0 is a possible rect height.
  in.truncateHeight = text.verticalOverflow == VerticalWrapMode::Truncate ? rectH : -1.0f;
  // Alignments are numbered in rows of three: 5 is row 1, column 2, middle right.
  in.column = static_cast<int>(text.alignment) % 3;
  in.bakedColor = 0;
  in.outlineColor = 0;
  in.outlinePixels = 0;
  const SDL_Color outline = ToSdl(text.outlineColor);
  const bool outlined = text.outlineWidth > 0.0f && outline.a > 0;
  if (outlined) {
    in.outlineColor = render_detail::ArgbOf(outline);
    // A visible outline is at least one pixel: 0.3 at scale 1 would otherwise round to 0.
    in.outlinePixels = std::max(1, static_cast<int>(std::lround(text.outlineWidth * s)));
  }
  // Outlined or colour-tagged texts hold more than one colour, so the text's own colour goes into
  // the picture. Other texts leave it out and are coloured when drawn, so a colour change needs no
  // new picture. The fixed alpha of 1 keeps black apart from 0, no baked colour, and keeps the
  // real alpha out of the inputs.
  if (outlined || (in.rich && in.text.find("<color") != std::string::npos)) {
    const SDL_Color base = ToSdl(text.color());
    in.bakedColor = render_detail::ArgbOf({base.r, base.g, base.b, 1});
  }
  // A first use creates an entry without a picture, which forces the fetch below. The key is only
  // an address; should another Text come to have it, the comparison of inputs catches the
  // difference.
  TextState& state = textStates[&text];
  state.lastFrame = frame;
  if (!state.picture || !(state.inputs == in)) {
    if (in.bestFit && in.minSize > in.maxSize)
      Log::Warning("Text " + text.gameObject()->name() + ": best-fit sizes " + std::to_string(in.minSize) + ".." +
                   std::to_string(in.maxSize) + " are reversed; the min size is used");
    // The count does not move when the cache already had this picture, made for another text for
    // instance, so only new layouts are counted.
    const long before = texts->made();
    state.picture = &texts->Get(in, frame, *fonts);
    if (texts->made() != before) stats.textLayouts++;
    state.inputs = in;
  }
  state.picture->lastFrame = frame;  // shared: kept while any text draws it
  return state;
}

// Places the text's picture inside its rect by alignment and adds it as one quad. Texts that are
// empty or fully transparent return before TextStateFor, so their state is not stamped and ages
// out.
void Renderer::Impl::AddText(Text& text, Canvas& canvas) {
  if (text.text().empty()) return;
  const Color base = Multiply(text.color(), text.stateTint());
  if (base.a <= 0.0f) return;
  const TextState& state = TextStateFor(text, canvas);
  const render_detail::TextPicture& picture = *state.picture;
  if (!picture.texture) return;
  SDL_Color c = ToSdl(base);
  if (c.a == 0) return;
  // The picture has its own colours, so a white vertex leaves them as they are; the alpha still
  // applies.
  if (picture.baked) c.r = c.g = c.b = 255;

  const Transform& t = text.transform();
  const float s = canvas.scaleFactor();
  const float rectW = t.sizeDelta.x * s;
  const float rectH = t.sizeDelta.y * s;
  const int row = static_cast<int>(text.alignment) / 3;  // 0 upper, 1 middle, 2 lower
  const int col = static_cast<int>(text.alignment) % 3;  // 0 left, 1 centre, 2 right
  // In pixels from the rect's top: a block 40 high in a rect of 100 starts at 0, 30 or 60. A block
  // larger than the rect gives a negative value and sticks out, evenly on both sides when centred.
  const float top = row == 0 ? 0.0f : row == 1 ? (rectH - picture.blockHeight) * 0.5f : rectH - picture.blockHeight;
  const float left = col == 0 ? 0.0f : col == 1 ? (rectW - picture.blockWidth) * 0.5f : rectW - picture.blockWidth;
  const float x0 = -t.pivot.x * t.sizeDelta.x;
  const float yTop = (1.0f - t.pivot.y) * t.sizeDelta.y;
  const float cx = static_cast<float>(screenW()) * 0.5f;
  const float cy = static_cast<float>(screenH()) * 0.5f;
  const UI::Placement placement = UI::PlacementOf(t);
  // Takes pixels from the rect's top-left, y down, and divides by the scale to get canvas units, y
  // up, before placing them.
  auto corner = [&](float lx, float ly, float u, float v) {
    const Vec2 p = UI::PlacedToCanvas(canvas, placement, {x0 + lx / s, yTop - ly / s});
    return MakeVertex(cx + p.x * s, cy - p.y * s, u, v, c);
  };
  const float x = left + picture.offsetX;
  const float y = top + picture.offsetY;
  const float w = static_cast<float>(picture.width);
  const float h = static_cast<float>(picture.height);
  // One texel per screen pixel, so an upright, unscaled text keeps its size wherever it falls: x
  // 10.3 with width 40 gives edges 10 and 50.
  const SDL_Vertex quad[4] = {corner(x, y + h, 0, 1), corner(x + w, y + h, 1, 1), corner(x + w, y, 1, 0),
                              corner(x, y, 0, 0)};
  AddQuad(TextureRef{picture.texture, picture.serial, false, picture.width, picture.height, picture.source.get()}, quad,
          c);
}

// Has the graphic write its quads into a shared scratch mesh, then adds them one by one in that
// order, each tinted and taken from canvas to screen.
void Renderer::Impl::AddMesh(MeshGraphic& graphic, Canvas& canvas) {
  const Color tint = Multiply(graphic.color(), graphic.stateTint());
  if (tint.a <= 0.0f) return;
  quadMesh.Clear();
  graphic.PopulateMesh(canvas, quadMesh);
  if (quadMesh.quadCount() == 0) return;
  const TextureRef& texture = graphic.texture ? textures->Get(graphic.texture) : TextureRef{};
  const float s = canvas.scaleFactor();
  const float cx = static_cast<float>(screenW()) * 0.5f;
  const float cy = static_cast<float>(screenH()) * 0.5f;
  const std::span<const QuadVertex> source = quadMesh.vertices();
  const bool additive = graphic.blend == MeshBlend::Additive;
  // Four vertices make a quad; an incomplete group at the end is skipped.
  for (std::size_t q = 0; q + 3 < source.size(); q += 4) {
    SDL_Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
      const QuadVertex& v = source[q + static_cast<std::size_t>(i)];
      // The mesh's texture coordinates are passed on unflipped, so their v already counts down
      // from the top, unlike the image polygon's.
      quad[i] = MakeVertex(cx + v.position.x * s, cy - v.position.y * s, v.uv.x, v.uv.y, ToSdl(Multiply(v.color, tint)));
    }
    // Upright quads of one colour take the fill and copy paths like any upright picture
    // (additive ones the copy path when textured); others are triangles.
    const bool oneColour = SameColour(quad[0].color, quad[1].color) && SameColour(quad[0].color, quad[2].color) &&
                           SameColour(quad[0].color, quad[3].color);
    const SDL_BlendMode blend = additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (oneColour) AddQuad(texture, quad, quad[0].color, blend);
    else building.AddFan(texture.texture, texture.serial, quad, 4, blend);
  }
}

// Draws a sprite in world space, centred on its position, through the camera. Rotation and scale
// are applied to the four corners here, and AddQuad decides whether the result can be a copy.
void Renderer::Impl::AddSpriteRenderer(SpriteRenderer& sr) {
  const auto& sprite = sr.sprite();
  if (!sprite || sprite->width() <= 0 || sprite->height() <= 0) return;
  const Color color = sr.color();
  if (color.a <= 0.0f) return;
  const SDL_Color c = ToSdl(color);
  const Transform& t = sr.transform();
  const float ppu = sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit : 100.0f;
  const float w = static_cast<float>(sprite->width()) / ppu;
  const float h = static_cast<float>(sprite->height()) / ppu;
  const Vec3 pos = t.position();
  const Vec3 scale = t.lossyScale();
  const float rot = t.worldRotationZ() * Mathf::Deg2Rad;
  const float cr = std::cos(rot);
  const float sn = std::sin(rot);
  // cameraSize is half the visible height in world units: a screen 1080 high with size 5 shows 10
  // units at 108 pixels each.
  const float pixelsPerWorld = static_cast<float>(screenH()) / (2.0f * cameraSize);
  const float cx = static_cast<float>(screenW()) * 0.5f;
  const float cy = static_cast<float>(screenH()) * 0.5f;
  const TextureRef& texture = textures->Get(sprite);
  const Vec2 unit[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  SDL_Vertex quad[4];
  for (int i = 0; i < 4; ++i) {
    const Vec2 q = unit[i];
    const float lx = (q.x - 0.5f) * w * scale.x;
    const float ly = (q.y - 0.5f) * h * scale.y;
    // Scaled first, then turned counter-clockwise (y up), then moved relative to the camera's
    // centre.
    const float wx = pos.x + lx * cr - ly * sn - cameraCentre.x;
    const float wy = pos.y + lx * sn + ly * cr - cameraCentre.y;
    // Flipping swaps texture coordinates and leaves the corners in place, so a flipped sprite
    // fails AddQuad's texture test and is drawn as triangles.
    const float u = sr.flipX ? 1.0f - q.x : q.x;
    const float v = sr.flipY ? q.y : 1.0f - q.y;
    quad[i] = MakeVertex(cx + wx * pixelsPerWorld, cy - wy * pixelsPerWorld, u, v, c);
  }
  AddQuad(texture, quad, c);
}

}  // namespace engine
