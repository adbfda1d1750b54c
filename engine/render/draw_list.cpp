/*
 * Records fills, copies and triangle fans as a list of commands, works out which of them later
 * opaque ones cover, compares the list with another frame's and draws it inside clip rectangles.
 * The Add methods drop input that would draw nothing and store a hash that Same uses to reject
 * unequal commands quickly. Fans keep their vertices and indices, and split fills their parts, in
 * arrays shared by the list, which commands reach by offset. Optimise runs once the list is
 * filled, since it fills in the hidden flags and parts that the replay methods read. Drawing tries
 * to write pixels straight into the target surface and otherwise goes through SDL. Several const
 * methods use member vectors as scratch space, so one list must not be replayed or compared by two
 * threads at once.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/core/hash_combine.h"
#include "engine/render/blit.h"

namespace engine::render_detail {
namespace {

// A scaled copy that a clip would sample differently, unless Replay stretches it whole.
bool ClippedScaledCopy(const DrawCommand& c, bool wholeStretch) {
  // A copy of equal size maps pixel for pixel, so a clip cannot change its sampling, and a hidden
  // one is not drawn at all.
  return !c.hidden && c.kind == DrawCommand::Kind::Copy && (c.src.w != c.dst.w || c.src.h != c.dst.h) &&
         !(wholeStretch && c.source);
}

// Commands at least this many pixels large are tested against the opaque ones drawn after them
// (and are such occluders themselves); smaller ones cost less to draw than to test.
constexpr long kLargeArea = 64 * 64;
// A fill split into more parts than this is drawn whole.
constexpr std::size_t kMaxPieces = 24;
// How far ahead the frame comparison looks for a command that moved in the list.
constexpr std::size_t kLookahead = 16;
// Damage rectangles kept apart; more are merged into their bounds.
constexpr std::size_t kMaxDamageRects = 8;
// Beyond this many changed commands the damage is their bounds at once.
constexpr std::size_t kMaxDamageInputs = 48;

long Area(const SDL_Rect& r) { return static_cast<long>(r.w) * static_cast<long>(r.h); }

// Shared edges count as inside, so a rectangle contains itself.
bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// The comparisons are strict, so rectangles that only touch do not intersect: {0,0,10,10} and
// {10,0,5,5} fail at 10 < 10.
bool Intersects(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The smallest rectangle around both, which includes the gap between them when they lie apart.
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::min(a.x, b.x);
  const int y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w);
  const int y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// The parts of p outside o (o intersects p): the bands above and below, then left and right.
template <class Out>
void Subtract(const SDL_Rect& p, const SDL_Rect& o, Out& out) {
  // The side parts are limited to the rows p and o share, so the parts never overlap and a
  // translucent fill is not blended twice. For p {0,0,10,10} and o {2,3,4,5} the result is
  // {0,0,10,3}, {0,8,10,2}, {0,3,2,5} and {6,3,4,5}: 80 pixels, which is 100 less the 20 covered.
  const int top = std::max(p.y, o.y);
  const int bottom = std::min(p.y + p.h, o.y + o.h);
  if (o.y > p.y) out.push_back({p.x, p.y, p.w, o.y - p.y});
  if (o.y + o.h < p.y + p.h) out.push_back({p.x, o.y + o.h, p.w, p.y + p.h - (o.y + o.h)});
  if (o.x > p.x) out.push_back({p.x, top, o.x - p.x, bottom - top});
  if (o.x + o.w < p.x + p.w) out.push_back({o.x + o.w, top, p.x + p.w - (o.x + o.w), bottom - top});
}

// Mixes value into a running hash, then spreads its bits with a multiply.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) { return HashCombine(hash, value) * 0xff51afd7ed558ccdull; }

// Packs a rectangle into 64 bits: {1,2,3,4} gives 0x0001000200030004. Positions are cut to 16
// bits, and sizes beyond 16 bits run into their neighbours, so different rectangles can collide;
// Same therefore compares the real fields after the hash.
std::uint64_t RectBits(const SDL_Rect& r) {
  return (static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.x)) << 48) ^
         (static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.y)) << 32) ^
         (static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.w)) << 16) ^ static_cast<std::uint32_t>(r.h);
}

// The hash of the fields Same compares for every kind (Geometry adds its vertices).
std::uint64_t HashOf(const DrawCommand& c) {
  std::uint64_t h = Mix(static_cast<std::uint64_t>(c.kind) << 8 | (c.opaque ? 1u : 0u), c.textureSerial);
  h = Mix(h, std::uint64_t{c.color.r} << 24 | std::uint64_t{c.color.g} << 16 | std::uint64_t{c.color.b} << 8 | c.color.a);
  h = Mix(h, RectBits(c.dst));
  // Same ignores src and blend for fills, so the hash stops here as well.
  if (c.kind == DrawCommand::Kind::Fill) return h;
  return Mix(Mix(h, RectBits(c.src)), static_cast<std::uint64_t>(c.blend));
}

// Everything other than ADD becomes Blend, which is why DrawTurnedQuad turns other modes away
// before it asks. An opaque command overwrites its pixels, so its blend mode no longer matters.
BlitMode ModeOf(const DrawCommand& c) {
  if (c.opaque) return BlitMode::Copy;
  return c.blend == SDL_BLENDMODE_ADD ? BlitMode::Add : BlitMode::Blend;
}

// Fills of rects (clipped to clip) written into the software frame itself: opaque ones in any
// 4-byte format, translucent ones blended into an ARGB8888 frame; false when it cannot.
bool FillStraight(const std::vector<SDL_Rect>& rects, SDL_Color color, const SDL_Rect& clip,
                  const DrawList::Surface& into) {
  // The checks that can fail come before the first pixel is written, so after a false the caller
  // can draw the same rectangles through SDL without blending anything twice.
  SDL_Surface* s = into.surface;
  if (!s || s->format->BytesPerPixel != 4) return false;
  const bool opaque = color.a == 255;
  if (!opaque && s->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  const Uint32 pixel = SDL_MapRGBA(s->format, color.r, color.g, color.b, 255);
  for (const SDL_Rect& r : rects) {
    SDL_Rect part;
    if (!SDL_IntersectRect(&r, &clip, &part)) continue;
    // The clip and the rectangles are in list coordinates; into.x and into.y move them to the
    // surface only after clipping.
    const SDL_Rect at{part.x + into.x, part.y + into.y, part.w, part.h};
    if (opaque) FillPixels(s, at, pixel);
    else BlendFillPixels(s, at, color);
  }
  return true;
}

}  // namespace

// Serials start at 1, which leaves 0 for fans without a texture. The atomic increment gives
// concurrent callers different numbers.
std::uint64_t NextTextureSerial() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

// The arrays are emptied together because commands hold offsets into the other three. The vectors
// keep their capacity, so refilling the list rarely allocates.
void DrawList::Clear() {
  commands_.clear();
  vertices_.clear();
  indices_.clear();
  pieces_.clear();
}

void DrawList::AddFill(const SDL_Rect& rect, SDL_Color color) {
  if (rect.w <= 0 || rect.h <= 0 || color.a == 0) return;
  DrawCommand& c = commands_.emplace_back();
  c.kind = DrawCommand::Kind::Fill;
  // Only full alpha hides what lies below, and this flag is what lets Optimise use the fill as an
  // occluder.
  c.opaque = color.a == 255;
  c.color = color;
  c.dst = rect;
  c.hash = HashOf(c);
}

// A copy is opaque only when the texture has no transparency, alpha is 255 and the mode is plain
// BLEND; an ADD copy depends on what lies below, so it never qualifies. Identity between frames
// rests on the texture's serial, not on its pointer.
void DrawList::AddCopy(const TextureRef& texture, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color color,
                       SDL_BlendMode blend) {
  if (!texture.texture || dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0 || color.a == 0) return;
  DrawCommand& c = commands_.emplace_back();
  c.kind = DrawCommand::Kind::Copy;
  c.blend = blend;
  c.opaque = blend == SDL_BLENDMODE_BLEND && texture.opaque && color.a == 255;
  c.color = color;
  c.dst = dst;
  c.src = src;
  c.texture = texture.texture;
  c.textureSerial = texture.serial;
  c.source = texture.source;
  c.hash = HashOf(c);
}

// Stores a convex-style fan around vertex 0 as separate triangles. Fewer than three vertices form
// no triangle and add no command.
void DrawList::AddFan(SDL_Texture* texture, std::uint64_t serial, const SDL_Vertex* vertices, int count,
                      SDL_BlendMode blend, SDL_Surface* source) {
  if (count < 3) return;
  float x0 = vertices[0].position.x;
  float x1 = x0;
  float y0 = vertices[0].position.y;
  float y1 = y0;
  for (int i = 1; i < count; ++i) {
    x0 = std::min(x0, vertices[i].position.x);
    x1 = std::max(x1, vertices[i].position.x);
    y0 = std::min(y0, vertices[i].position.y);
    y1 = std::max(y1, vertices[i].position.y);
  }
  DrawCommand& c = commands_.emplace_back();
  c.kind = DrawCommand::Kind::Geometry;
  c.color = vertices[0].color;
  c.blend = blend;
  // Every pixel the triangles may touch.
  const int left = static_cast<int>(std::floor(x0)) - 1;
  const int top = static_cast<int>(std::floor(y0)) - 1;
  // The bounds are rounded outwards and widened by one pixel on each side: x from 2.3 to 7.6 gives
  // left 1 and width 9 - 1 = 8.
  c.dst = {left, top, static_cast<int>(std::ceil(x1)) + 1 - left, static_cast<int>(std::ceil(y1)) + 1 - top};
  c.texture = texture;
  c.textureSerial = texture ? serial : 0;
  c.source = texture ? source : nullptr;
  c.firstVertex = static_cast<std::uint32_t>(vertices_.size());
  c.vertexCount = static_cast<std::uint32_t>(count);
  c.firstIndex = static_cast<std::uint32_t>(indices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + count);
  // Indices count from the fan's own first vertex, which matches the vertex pointer DrawShape
  // passes and lets Same compare fans stored at different offsets. Five vertices give 0 1 2, 0 2 3
  // and 0 3 4, nine indices in all.
  for (int i = 1; i + 1 < count; ++i) {
    indices_.push_back(0);
    indices_.push_back(i);
    indices_.push_back(i + 1);
  }
  c.indexCount = static_cast<std::uint32_t>(indices_.size()) - c.firstIndex;
  // Beyond the common fields only the bit patterns of the positions are hashed. Texture
  // coordinates and the colours after the first vertex are left to the byte comparison in Same.
  std::uint64_t h = HashOf(c);
  for (int i = 0; i < count; ++i) {
    std::uint32_t x;
    std::uint32_t y;
    std::memcpy(&x, &vertices[i].position.x, sizeof x);
    std::memcpy(&y, &vertices[i].position.y, sizeof y);
    h = Mix(h, std::uint64_t{x} << 32 | y);
  }
  c.hash = h;
}

// ---------------------------------------------------------------- overdraw

void DrawList::Optimise(const SDL_Rect& screen) {
  occluders_.clear();
  pieces_.clear();
  for (std::size_t n = commands_.size(); n-- > 0;) {
    DrawCommand& c = commands_[n];
    c.hidden = false;
    c.pieceCount = 0;
    SDL_Rect visible;
    if (!SDL_IntersectRect(&c.dst, &screen, &visible)) {
      c.hidden = true;
      continue;
    }
    // Only the part on screen counts: a huge rectangle with a sliver visible is treated as small,
    // and is neither tested nor kept as an occluder.
    const bool large = Area(visible) >= kLargeArea;
    if (!large) continue;
    for (std::uint32_t o : occluders_) {
      if (Contains(commands_[o].dst, visible)) {
        c.hidden = true;
        break;
      }
    }
    if (c.hidden) continue;
    if (c.kind == DrawCommand::Kind::Fill) SplitFill(c, occluders_);
    // A hidden command is already covered by occluders in the list, so keeping it would gain
    // nothing. The dst of Geometry is only a bounding box, which its triangles need not fill, so
    // it cannot hide others.
    if (c.hidden || !c.opaque || c.kind == DrawCommand::Kind::Geometry) continue;
    // Kept largest first: the big ones hide the most and cut fills into the fewest parts.
    const long area = Area(visible);
    auto at = std::find_if(occluders_.begin(), occluders_.end(),
                           [&](std::uint32_t o) { return Area(commands_[o].dst) < area; });
    occluders_.insert(at, static_cast<std::uint32_t>(n));
  }
}

// Cuts each occluder in turn out of the parts left by the ones before it, with split_ holding the
// current parts and splitNext_ the next set. A fill can thus be hidden by several occluders
// together even when no single one contains it.
void DrawList::SplitFill(DrawCommand& fill, const std::vector<std::uint32_t>& occluders) {
  split_.clear();
  split_.push_back(fill.dst);
  bool cut = false;
  for (std::uint32_t o : occluders) {
    const SDL_Rect& cover = commands_[o].dst;
    if (!Intersects(cover, fill.dst)) continue;
    splitNext_.clear();
    for (const SDL_Rect& p : split_) {
      SDL_Rect overlap;
      if (!SDL_IntersectRect(&p, &cover, &overlap)) {
        splitNext_.push_back(p);
        continue;
      }
      cut = true;
      Subtract(p, overlap, splitNext_);
    }
    split_.swap(splitNext_);
    if (split_.empty()) {
      fill.hidden = true;
      return;
    }
    // Leaving pieceCount at 0 makes the replay draw the whole dst. That costs time but not
    // correctness, since the opaque commands drawn later paint over the excess.
    if (split_.size() > kMaxPieces) return;  // drawn whole
  }
  if (!cut) return;
  // The parts are stored by offset rather than pointer, because pieces_ may move in memory as
  // later fills append to it.
  fill.firstPiece = static_cast<std::uint32_t>(pieces_.size());
  fill.pieceCount = static_cast<std::uint32_t>(split_.size());
  pieces_.insert(pieces_.end(), split_.begin(), split_.end());
}

// ---------------------------------------------------------------- changes between frames

bool DrawList::Same(const DrawCommand& a, const DrawList& otherList, const DrawCommand& b) const {
  // Unequal hashes prove a difference cheaply; equal ones prove nothing, so the fields are still
  // compared.
  if (a.hash != b.hash) return false;
  if (a.kind != b.kind || a.opaque != b.opaque || a.textureSerial != b.textureSerial || !SameColor(a.color, b.color) ||
      !SameRect(a.dst, b.dst))
    return false;
  switch (a.kind) {
    case DrawCommand::Kind::Fill:
      return true;
    case DrawCommand::Kind::Copy:
      return a.blend == b.blend && SameRect(a.src, b.src);
    case DrawCommand::Kind::Geometry:
      // Vertices are compared as bytes, so 0.0 and -0.0 count as different, which at worst causes
      // a needless redraw.
      return a.blend == b.blend && a.vertexCount == b.vertexCount && a.indexCount == b.indexCount &&
             std::memcmp(&vertices_[a.firstVertex], &otherList.vertices_[b.firstVertex],
                         sizeof(SDL_Vertex) * a.vertexCount) == 0 &&
             std::memcmp(&indices_[a.firstIndex], &otherList.indices_[b.firstIndex], sizeof(int) * a.indexCount) == 0;
  }
  return false;
}

// Matched commands keep their relative order in both frames, so a pixel outside the reported
// rectangles gets the same commands in the same order as before. Rectangles are cut to the screen,
// which TileDamage relies on when it indexes tiles.
void DrawList::Damage(const DrawList& previous, const SDL_Rect& screen, bool wholeStretch,
                      std::vector<SDL_Rect>& out) const {
  out.clear();
  const std::vector<DrawCommand>& was = previous.commands_;
  const std::size_t n = commands_.size();
  const std::size_t m = was.size();
  auto changed = [&](const SDL_Rect& bounds) {
    SDL_Rect r;
    if (SDL_IntersectRect(&bounds, &screen, &r)) out.push_back(r);
  };
  // A common subsequence, matched greedily: both lists walk forward; a command missing from the
  // other list (or moved further than the look-ahead) counts as changed.
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < n && j < m) {
    if (Same(commands_[i], previous, was[j])) {
      ++i;
      ++j;
      continue;
    }
    // With A B C before and A X B C now, X fails against B, the next command matches it, and only
    // X is reported as inserted.
    std::size_t inserted = 0;  // commands_[i..i+inserted) are new when was[j] comes next
    for (std::size_t k = 1; k <= kLookahead && i + k < n; ++k) {
      if (Same(commands_[i + k], previous, was[j])) {
        inserted = k;
        break;
      }
    }
    std::size_t removed = 0;  // was[j..j+removed) are gone when commands_[i] comes next
    for (std::size_t k = 1; k <= kLookahead && j + k < m; ++k) {
      if (previous.Same(was[j + k], *this, commands_[i])) {
        removed = k;
        break;
      }
    }
    // When both explanations fit, the one that skips fewer commands wins, and a tie goes to the
    // insertion.
    if (inserted && (!removed || inserted <= removed)) {
      for (std::size_t k = 0; k < inserted; ++k) changed(commands_[i + k].dst);
      i += inserted;
    } else if (removed) {
      // The old place of a removed command has to be redrawn to show what was beneath it.
      for (std::size_t k = 0; k < removed; ++k) changed(was[j + k].dst);
      j += removed;
    } else {
      // Neither command turns up nearby, so they count as a replacement, and both the new and the
      // old area are damaged.
      changed(commands_[i].dst);
      changed(was[j].dst);
      ++i;
      ++j;
    }
  }
  // Whatever remains in either list after the other ends has no partner.
  for (; i < n; ++i) changed(commands_[i].dst);
  for (; j < m; ++j) changed(was[j].dst);
  // Many changes (effects all over the screen) go on the tile grid rather than into their
  // bounds, where no scaled copy needs to be drawn whole under the clip.
  if (out.size() > kMaxDamageRects && wholeStretch && !HasClippedScaledCopy(wholeStretch)) {
    TileDamage(screen, out);
    return;
  }
  MergeDamage(out);
  CoverScaledCopies(screen, wholeStretch, out);
}

bool DrawList::HasClippedScaledCopy(bool wholeStretch) const {
  for (const DrawCommand& c : commands_)
    if (ClippedScaledCopy(c, wholeStretch)) return true;
  return false;
}

// Replaces the rectangles with disjoint ones made of whole tiles, cut at the screen's edge.
// ReplayApart needs them disjoint, or translucent commands would be blended twice where they
// overlap.
void DrawList::TileDamage(const SDL_Rect& screen, std::vector<SDL_Rect>& rects) const {
  constexpr int T = kDamageTile;
  // Rounds up so that a partial tile at the edge is counted: if T were 32, a width of 100 would
  // give 131 / 32 = 4 columns, the last one 4 pixels wide.
  const int cols = (screen.w + T - 1) / T;
  const int rows = (screen.h + T - 1) / T;
  tiles_.assign(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), 0);
  for (const SDL_Rect& r : rects) {  // inside the screen
    const int x0 = (r.x - screen.x) / T;
    // The last pixel is at r.w - 1, so a rectangle that ends exactly on a tile boundary does not
    // mark the next tile; this needs a width of at least 1.
    const int x1 = (r.x - screen.x + r.w - 1) / T;
    for (int ty = (r.y - screen.y) / T; ty <= (r.y - screen.y + r.h - 1) / T; ++ty)
      std::fill_n(tiles_.begin() + static_cast<std::ptrdiff_t>(ty) * cols + x0, x1 - x0 + 1, std::uint8_t{1});
  }
  // Runs of changed tiles in each row; a run of the same columns as one in the row above
  // makes that rectangle taller.
  rects.clear();
  openRuns_.clear();
  for (int ty = 0; ty < rows; ++ty) {
    nextRuns_.clear();
    const std::uint8_t* row = tiles_.data() + static_cast<std::ptrdiff_t>(ty) * cols;
    // openRuns_ holds the indices of the rectangles that reach down to the row above, from left to
    // right. Runs in this row are also found from left to right, so this position only moves
    // forward.
    std::size_t open = 0;
    for (int tx = 0; tx < cols;) {
      if (!row[tx]) {
        ++tx;
        continue;
      }
      const int from = tx;
      while (tx < cols && row[tx]) ++tx;
      const int x = screen.x + from * T;
      const int w = std::min(screen.x + tx * T, screen.x + screen.w) - x;
      const int y = screen.y + ty * T;
      const int h = std::min(y + T, screen.y + screen.h) - y;
      while (open < openRuns_.size() && rects[static_cast<std::size_t>(openRuns_[open])].x < x) ++open;
      if (open < openRuns_.size()) {
        SDL_Rect& above = rects[static_cast<std::size_t>(openRuns_[open])];
        // Both edges must match, because a run of another width would make the taller rectangle
        // cover unchanged tiles or miss changed ones.
        if (above.x == x && above.w == w) {
          above.h += h;
          nextRuns_.push_back(openRuns_[open]);
          continue;
        }
      }
      nextRuns_.push_back(static_cast<int>(rects.size()));
      rects.push_back({x, y, w, h});
    }
    // Only runs of this row can be extended by the next one; a rectangle that found no match here
    // stays closed.
    openRuns_.swap(nextRuns_);
  }
}

void DrawList::CoverScaledCopies(const SDL_Rect& screen, bool wholeStretch, std::vector<SDL_Rect>& rects) const {
  // A scaled copy cut by the clip samples its texture from another origin than when drawn
  // whole: a damage rectangle that cuts one grows over all of it (on screen). Copies that
  // Replay stretches whole look the same under any clip.
  bool grown = true;
  while (grown) {
    grown = false;
    for (SDL_Rect& r : rects) {
      for (const DrawCommand& c : commands_) {
        if (!ClippedScaledCopy(c, wholeStretch)) continue;
        SDL_Rect onScreen;
        if (!SDL_IntersectRect(&c.dst, &screen, &onScreen) || !Intersects(onScreen, r) || Contains(r, onScreen)) continue;
        // Growing over one copy can cut into another that this pass has already checked, so passes
        // repeat until none grows. The loop ends because rectangles only grow, and only within the
        // screen.
        r = Union(r, onScreen);
        grown = true;
      }
    }
    // Grown rectangles may now overlap, and the bounds made by joining them may cut further
    // copies, which the next pass checks.
    if (grown) MergeDamage(rects);
  }
}

// Leaves at most kMaxDamageRects rectangles, no two of which overlap, so a replay for each one
// touches a pixel once. An empty list stays empty, since front() is read only above a size limit.
void MergeDamage(std::vector<SDL_Rect>& rects) {
  // The pairwise search below starts over after every join, so its cost climbs steeply with the
  // count.
  if (rects.size() > kMaxDamageInputs) {
    SDL_Rect all = rects.front();
    for (const SDL_Rect& r : rects) all = Union(all, r);
    rects.assign(1, all);
    return;
  }
  // Joins two rectangles when they overlap or their bounds waste little: fewer, larger passes.
  bool merged = true;
  while (merged) {
    merged = false;
    for (std::size_t a = 0; a < rects.size() && !merged; ++a) {
      for (std::size_t b = a + 1; b < rects.size(); ++b) {
        const SDL_Rect u = Union(rects[a], rects[b]);
        // Joins when the bounds are at most a quarter larger than the two areas together.
        // {0,0,10,10} and {12,0,10,10} have bounds of 220 against a limit of 250 and are joined;
        // with the second at x 20 the bounds are 300 and they stay apart.
        if (Intersects(rects[a], rects[b]) || Area(u) <= (Area(rects[a]) + Area(rects[b])) * 5 / 4) {
          rects[a] = u;
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(b));
          // The larger rectangle may now overlap ones compared earlier, so the search restarts
          // from the first.
          merged = true;
          break;
        }
      }
    }
  }
  if (rects.size() > kMaxDamageRects) {
    SDL_Rect all = rects.front();
    for (const SDL_Rect& r : rects) all = Union(all, r);
    rects.assign(1, all);
  }
}

// ---------------------------------------------------------------- drawing

std::size_t DrawList::CommonPrefix(const DrawList& other) const {
  const std::size_t n = std::min(commands_.size(), other.commands_.size());
  std::size_t i = 0;
  while (i < n && Same(commands_[i], other, other.commands_[i])) ++i;
  return i;
}

// Copies the first count commands of another list; from must not be this list, because Clear runs
// before it is read.
void DrawList::AssignPrefix(const DrawList& from, std::size_t count) {
  Clear();
  count = std::min(count, from.commands_.size());
  commands_.assign(from.commands_.begin(), from.commands_.begin() + static_cast<std::ptrdiff_t>(count));
  std::uint32_t vertexEnd = 0;
  std::uint32_t indexEnd = 0;
  for (DrawCommand& c : commands_) {
    // The command that hid or cut this one may lie beyond the prefix, and pieces_ is not copied,
    // so each command goes back to being drawn whole.
    c.hidden = false;
    c.pieceCount = 0;
    if (c.kind != DrawCommand::Kind::Geometry) continue;
    vertexEnd = std::max(vertexEnd, c.firstVertex + c.vertexCount);
    indexEnd = std::max(indexEnd, c.firstIndex + c.indexCount);
  }
  // Copying from the start of the arrays keeps the commands' offsets valid, and stopping at the
  // highest end in use leaves out data of later fans.
  vertices_.assign(from.vertices_.begin(), from.vertices_.begin() + vertexEnd);
  indices_.assign(from.indices_.begin(), from.indices_.begin() + indexEnd);
}

// Draws the commands from index first onwards inside one clip. Consecutive fills of one colour are
// gathered in batch_ and drawn together.
void DrawList::Replay(SDL_Renderer* sdl, const SDL_Rect& clip, const Surface& into, std::size_t first) const {
  SDL_RenderSetClipRect(sdl, &clip);
  SDL_Color batchColor{};
  batch_.clear();
  auto flush = [&] {
    if (batch_.empty()) return;
    if (FillStraight(batch_, batchColor, clip, into)) {
      batch_.clear();
      return;
    }
    SDL_SetRenderDrawBlendMode(sdl, batchColor.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl, batchColor.r, batchColor.g, batchColor.b, batchColor.a);
    SDL_RenderFillRects(sdl, batch_.data(), static_cast<int>(batch_.size()));
    batch_.clear();
  };
  for (std::size_t n = first; n < commands_.size(); ++n) {
    const DrawCommand& c = commands_[n];
    if (c.hidden || !Intersects(c.dst, clip)) continue;
    switch (c.kind) {
      case DrawCommand::Kind::Fill: {
        // The batch has a single colour, so a change of colour draws what has been gathered before
        // batchColor is overwritten.
        if (!batch_.empty() && !SameColor(batchColor, c.color)) flush();
        batchColor = c.color;
        if (c.pieceCount == 0) {
          batch_.push_back(c.dst);
        } else {
          for (std::uint32_t p = 0; p < c.pieceCount; ++p) {
            const SDL_Rect& piece = pieces_[c.firstPiece + p];
            if (Intersects(piece, clip)) batch_.push_back(piece);
          }
        }
        break;
      }
      case DrawCommand::Kind::Copy:
      case DrawCommand::Kind::Geometry:
        // Fills gathered so far lie below this shape and must reach the target before it.
        flush();
        DrawShape(sdl, c, clip, into);
        break;
    }
  }
  // Fills at the end of the list have no later command to trigger their drawing.
  flush();
  SDL_RenderSetClipRect(sdl, nullptr);
}

// Tries the direct pixel routines first and lets SDL draw what they decline. It sets the clip
// itself on the SDL paths, because ReplayApart calls it with a different rectangle each time.
void DrawList::DrawShape(SDL_Renderer* sdl, const DrawCommand& c, const SDL_Rect& clip, const Surface& into) const {
  const bool stretchWhole = StretchesWhole(into);
  if (c.kind == DrawCommand::Kind::Copy) {
    // Scaled copies are separated out here because StretchCopy cuts the clip from the finished
    // stretched image, which keeps the sampling independent of the damage rectangles.
    if (stretchWhole && c.source && (c.src.w != c.dst.w || c.src.h != c.dst.h)) {
      StretchCopy(c, clip, into);
      return;
    }
    if (stretchWhole && c.source &&
        BlitArgb(c.source, c.src, into.surface, {c.dst.x + into.x, c.dst.y + into.y, c.dst.w, c.dst.h},
                 {clip.x + into.x, clip.y + into.y, clip.w, clip.h}, c.color, ModeOf(c)))
      return;
    SDL_RenderSetClipRect(sdl, &clip);
    SDL_SetTextureBlendMode(c.texture, c.opaque ? SDL_BLENDMODE_NONE : c.blend);
    // Colour and alpha modulation stay on the texture after a draw, so they are set anew for each
    // copy.
    SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(c.texture, c.color.a);
    SDL_RenderCopy(sdl, c.texture, &c.src, &c.dst);
    if (c.blend != SDL_BLENDMODE_BLEND) SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
    return;
  }
  if (stretchWhole && c.vertexCount == 4 && (c.source || !c.texture) && DrawTurnedQuad(c, clip, into)) return;
  SDL_RenderSetClipRect(sdl, &clip);
  if (c.texture) {
    SDL_SetTextureBlendMode(c.texture, c.blend);
    // An earlier copy may have left its tint on this texture, while a fan carries its colours in
    // its vertices.
    SDL_SetTextureColorMod(c.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(c.texture, 255);
  } else {
    SDL_SetRenderDrawBlendMode(sdl, c.blend);
  }
  SDL_RenderGeometry(sdl, c.texture, &vertices_[c.firstVertex], static_cast<int>(c.vertexCount),
                     &indices_[c.firstIndex], static_cast<int>(c.indexCount));
  if (c.texture) SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
  else SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
}

// Draws a four-vertex fan straight into the surface. A false sends the caller on to
// SDL_RenderGeometry, so unsupported modes or a failed size query still get drawn.
bool DrawList::DrawTurnedQuad(const DrawCommand& c, const SDL_Rect& clip, const Surface& into) const {
  const SDL_Vertex* v = &vertices_[c.firstVertex];
  const SDL_Vertex quad[4] = {v[0], v[1], v[2], v[3]};
  const SDL_Rect surfaceClip{clip.x + into.x, clip.y + into.y, clip.w, clip.h};
  if (!c.texture) return FillQuadArgb(quad, into.surface, {into.x, into.y}, surfaceClip, c.blend, fillScratch_);
  int w = 0;
  int h = 0;
  if ((c.blend != SDL_BLENDMODE_BLEND && c.blend != SDL_BLENDMODE_ADD) ||
      SDL_QueryTexture(c.texture, nullptr, nullptr, &w, &h) != 0)
    return false;
  return BlitQuadArgb(c.source, w, h, quad, into.surface, {into.x, into.y}, surfaceClip, ModeOf(c));
}

// Draws one fill inside one clip for ReplayApart, which has no batch across commands, so batch_ is
// free to hold this fill's parts.
void DrawList::FillIn(SDL_Renderer* sdl, const DrawCommand& c, const SDL_Rect& clip, const Surface& into) const {
  batch_.clear();
  if (c.pieceCount == 0) batch_.push_back(c.dst);
  else batch_.insert(batch_.end(), pieces_.begin() + c.firstPiece, pieces_.begin() + c.firstPiece + c.pieceCount);
  if (FillStraight(batch_, c.color, clip, into)) return;
  SDL_RenderSetClipRect(sdl, &clip);
  SDL_SetRenderDrawBlendMode(sdl, c.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(sdl, c.color.r, c.color.g, c.color.b, c.color.a);
  SDL_RenderFillRects(sdl, batch_.data(), static_cast<int>(batch_.size()));
}

// Draws the list once, each command in the rectangles it meets, instead of walking the whole list
// for every rectangle. The rectangles must not overlap, and because commands are finished one
// after another, list order holds at each pixel.
void DrawList::ReplayApart(SDL_Renderer* sdl, const std::vector<SDL_Rect>& rects, const SDL_Rect& screen,
                           const Surface& into, std::size_t first) const {
  constexpr int T = kDamageTile;
  const int rows = (screen.h + T - 1) / T;
  // The clamp needs at least one row, so the screen height must be positive.
  auto rowOf = [&](int y) { return std::clamp((y - screen.y) / T, 0, rows - 1); };
  // The rectangles of each tile row, by the rows they span.
  rowStart_.assign(static_cast<std::size_t>(rows) + 1, 0);
  for (const SDL_Rect& r : rects)
    for (int ty = rowOf(r.y); ty <= rowOf(r.y + r.h - 1); ++ty) ++rowStart_[static_cast<std::size_t>(ty) + 1];
  // Turns the counts into start offsets. With three rows, A in rows 0 and 1 and B in row 1, the
  // counts 0 1 2 0 become 0 1 3 3, and rowRects_ is then filled as A, A, B.
  for (int ty = 0; ty < rows; ++ty) rowStart_[static_cast<std::size_t>(ty) + 1] += rowStart_[static_cast<std::size_t>(ty)];
  rowRects_.resize(rowStart_.back());
  nextRuns_.assign(static_cast<std::size_t>(rows), 0);  // filled so far in each row
  for (std::size_t k = 0; k < rects.size(); ++k)
    for (int ty = rowOf(rects[k].y); ty <= rowOf(rects[k].y + rects[k].h - 1); ++ty)
      rowRects_[rowStart_[static_cast<std::size_t>(ty)] + static_cast<std::size_t>(nextRuns_[static_cast<std::size_t>(ty)]++)] =
          static_cast<std::uint32_t>(k);
  for (std::size_t n = first; n < commands_.size(); ++n) {
    const DrawCommand& c = commands_[n];
    if (c.hidden) continue;
    SDL_Rect onScreen;
    if (!SDL_IntersectRect(&c.dst, &screen, &onScreen)) continue;
    const int top = rowOf(onScreen.y);
    for (int ty = top; ty <= rowOf(onScreen.y + onScreen.h - 1); ++ty) {
      for (std::uint32_t k = rowStart_[static_cast<std::size_t>(ty)]; k < rowStart_[static_cast<std::size_t>(ty) + 1]; ++k) {
        const SDL_Rect& r = rects[rowRects_[k]];
        // A pair is drawn only in the first row that both share. For a command in rows 2 to 5 and
        // a rectangle in rows 1 to 4 that is row 2, and rows 3 and 4 skip it, so nothing is
        // blended twice.
        if (std::max(top, rowOf(r.y)) != ty || !Intersects(r, onScreen)) continue;  // met in an earlier row
        if (c.kind == DrawCommand::Kind::Fill) FillIn(sdl, c, r, into);
        else DrawShape(sdl, c, r, into);
      }
    }
  }
  SDL_RenderSetClipRect(sdl, nullptr);
}

// Fetches the source already stretched to the full size of dst and blits it under the clip, so
// every clip shows pixels of the same image.
void DrawList::StretchCopy(const DrawCommand& c, const SDL_Rect& clip, const Surface& into) const {
  const ScaledCopies::Stretched* stretched = into.scaled->Get(c.textureSerial, c.source, c.src, c.dst.w, c.dst.h);
  if (!stretched) return;
  // The renderer clips its own commands the same way: its clip rectangle, moved to the screen.
  const SDL_Rect surfaceClip{clip.x + into.x, clip.y + into.y, clip.w, clip.h};
  SDL_Rect to{c.dst.x + into.x, c.dst.y + into.y, c.dst.w, c.dst.h};
  if (BlitArgb(stretched->surface, stretched->area, into.surface, to, surfaceClip, c.color, ModeOf(c), stretched->spans))
    return;
  SDL_Surface* s = stretched->surface;
  SDL_SetSurfaceBlendMode(s, c.opaque ? SDL_BLENDMODE_NONE : c.blend);
  SDL_SetSurfaceColorMod(s, c.color.r, c.color.g, c.color.b);
  SDL_SetSurfaceAlphaMod(s, c.color.a);
  // This blit bypasses the renderer and its clip, so the limit has to be set on the target
  // surface.
  SDL_SetClipRect(into.surface, &surfaceClip);
  SDL_Rect from = stretched->area;
  // SDL_BlitSurface writes the clipped rectangle back into its destination argument, so to is a
  // local that may change.
  SDL_BlitSurface(s, &from, into.surface, &to);
}

}  // namespace engine::render_detail
