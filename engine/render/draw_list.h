// engine/render/draw_list: a frame as a list of drawing commands, drawn incrementally. Internal.
//
// The renderer writes each frame it draws as commands in screen pixels (top-left origin):
// rectangle fills, texture copies and triangle lists, in drawing order. Then:
//   Optimise(screen)       marks commands hidden under later opaque rectangles and splits large
//                          fills around them (no pixel changes: fills are per pixel)
//   Damage(previous, screen, wholeStretch, out)
//                          the screen rectangles whose pixels can differ from the previous list:
//                          the bounds of the commands that are not in both lists in the same
//                          order (a pixel outside them is drawn by the same commands in the same
//                          order, so it keeps its colour), grown over any scaled copy they cut
//                          (SDL's renderer samples a clipped scaled copy from another origin),
//                          unless wholeStretch says Replay stretches such copies whole (those
//                          with their pixels kept, into a software frame). Empty when the
//                          frames are equal. The rectangles are apart (no two overlap); with
//                          many changes, wholeStretch and no scaled copy to grow over, they are
//                          the tiles of kDamageTile pixels that the changed commands touch, in
//                          as few rectangles as the tiles make (else their bounds)
//   ReplayApart(sdl, rects, screen, into)   Replay over rectangles that are apart, in one pass
//                          over the commands (each drawn in every rectangle it touches: as the
//                          rectangles are apart, every pixel sees the commands in order)
//   Replay(sdl, clip, into) draws the commands that touch clip, clipped to it; equal fills in a
//                          row go in one call. With into (the software renderer's own target
//                          surface, and where the screen starts in it) opaque fills are written
//                          straight into its rows (SDL fills with non-temporal stores, which
//                          leave the frame out of the cache for the blends that follow),
//                          translucent ones blended into an ARGB8888 frame by SDL's rules, and a
//                          scaled copy is stretched whole (or found stretched) in the
//                          ScaledCopies it names, then blitted: the pixels SDL's renderer makes
//                          for it, with no temporary surfaces, and the same under any clip;
//                          a turned quad of one colour is rasterised by BlitQuadArgb (textured)
//                          or FillQuadArgb
// Textures are told apart by a serial (NextTextureSerial), never by address, so a list may name
// textures that have been freed since; Replay needs the textures of its own frame only.
//
//   CommonPrefix(other), AssignPrefix(from, n)   for a kept picture of a list's first commands
//                          (the renderer's backdrop: see renderer_impl.h)
//
//   DrawList list;  list.Clear(); list.AddFill(rect, colour); list.AddCopy(...); ...
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/scaled_copies.h"
#include "engine/render/sdl_util.h"
#include "engine/render/textures.h"

namespace engine::render_detail {

// A serial for a new texture: distinct for every texture made in this process.
std::uint64_t NextTextureSerial();

struct DrawCommand {
  enum class Kind : std::uint8_t { Fill, Copy, Geometry };
  Kind kind = Kind::Fill;
  bool opaque = false;          // every pixel of dst ends up opaque (a=255 fill, opaque texture)
  SDL_Color color{};            // fill colour, or the texture's colour and alpha modulation
  SDL_Rect dst{};               // Fill and Copy: the rectangle; Geometry: bounds of the triangles
  SDL_Rect src{};               // Copy: the texture's part
  SDL_Texture* texture = nullptr;
  std::uint64_t textureSerial = 0;
  SDL_Surface* source = nullptr;  // Copy, Geometry: the texture's pixels, when kept (TextureRef::source)
  std::uint32_t firstVertex = 0;  // Geometry: vertices and indices in the list's buffers
  std::uint32_t vertexCount = 0;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;  // Copy and Geometry: how the pixels are blended
  std::uint64_t hash = 0;       // of what Same compares: unequal hashes, unequal commands
  // Set by Optimise.
  bool hidden = false;          // covered by later opaque commands
  std::uint32_t firstPiece = 0;  // Fill: visible parts of dst (none = all of dst)
  std::uint32_t pieceCount = 0;
};

class DrawList {
 public:
  void Clear();
  bool empty() const { return commands_.empty(); }
  std::size_t size() const { return commands_.size(); }
  const std::vector<DrawCommand>& commands() const { return commands_; }

  void AddFill(const SDL_Rect& rect, SDL_Color color);
  // Blended as given: alpha blending (none for an opaque picture at full alpha), or additive.
  void AddCopy(const TextureRef& texture, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color color,
               SDL_BlendMode blend = SDL_BLENDMODE_BLEND);
  // A convex polygon as a fan from its first vertex (at least 3; the colour is in the vertices),
  // blended as given (alpha blending unless told otherwise; additive for glowing particles).
  // With the texture's pixels (source), a turned quad of one colour is drawn by BlitQuadArgb
  // into a software frame, as SDL would draw it.
  void AddFan(SDL_Texture* texture, std::uint64_t serial, const SDL_Vertex* vertices, int count,
              SDL_BlendMode blend = SDL_BLENDMODE_BLEND, SDL_Surface* source = nullptr);

  void Optimise(const SDL_Rect& screen);
  // Edge of a damage tile, in screen pixels.
  static constexpr int kDamageTile = 16;
  void Damage(const DrawList& previous, const SDL_Rect& screen, bool wholeStretch, std::vector<SDL_Rect>& out) const;
  struct Surface {
    SDL_Surface* surface = nullptr;  // nullptr: every fill goes through the renderer
    int x = 0;                       // the screen's top-left in the surface
    int y = 0;
    ScaledCopies* scaled = nullptr;  // with surface: where scaled copies are stretched and kept
  };
  // Replay stretches scaled copies whole into this target: Damage need not grow over them.
  static bool StretchesWhole(const Surface& into) {
    return into.surface && into.scaled && into.surface->format->BytesPerPixel == 4;
  }
  // From command `first` on (earlier ones are taken as drawn).
  void Replay(SDL_Renderer* sdl, const SDL_Rect& clip, const Surface& into, std::size_t first = 0) const;
  void ReplayApart(SDL_Renderer* sdl, const std::vector<SDL_Rect>& rects, const SDL_Rect& screen, const Surface& into,
                   std::size_t first = 0) const;

  // Leading commands equal in both lists (in the sense of Damage).
  std::size_t CommonPrefix(const DrawList& other) const;
  // This list becomes the first count commands of from (not yet optimised).
  void AssignPrefix(const DrawList& from, std::size_t count);

 private:
  bool Same(const DrawCommand& a, const DrawList& otherList, const DrawCommand& b) const;
  void SplitFill(DrawCommand& fill, const std::vector<std::uint32_t>& occluders);
  void CoverScaledCopies(const SDL_Rect& screen, bool wholeStretch, std::vector<SDL_Rect>& rects) const;
  bool HasClippedScaledCopy(bool wholeStretch) const;  // one that a clip would sample differently
  void TileDamage(const SDL_Rect& screen, std::vector<SDL_Rect>& rects) const;
  // A copy or triangles, clipped (fills go through Replay's batches or FillIn).
  void DrawShape(SDL_Renderer* sdl, const DrawCommand& c, const SDL_Rect& clip, const Surface& into) const;
  void FillIn(SDL_Renderer* sdl, const DrawCommand& c, const SDL_Rect& clip, const Surface& into) const;

  std::vector<DrawCommand> commands_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<SDL_Rect> pieces_;
  void StretchCopy(const DrawCommand& c, const SDL_Rect& clip, const Surface& into) const;
  // A turned quad of one colour into a software frame (BlitQuadArgb, FillQuadArgb); false: not drawn.
  bool DrawTurnedQuad(const DrawCommand& c, const SDL_Rect& clip, const Surface& into) const;

  // Scratch, kept for its capacity.
  mutable std::vector<SDL_Rect> batch_;
  std::vector<std::uint32_t> occluders_;
  std::vector<SDL_Rect> split_;
  std::vector<SDL_Rect> splitNext_;
  mutable std::vector<std::uint8_t> tiles_;       // TileDamage: the changed tiles
  mutable std::vector<int> openRuns_;              // TileDamage: rectangles open in the row above
  mutable std::vector<int> nextRuns_;
  mutable std::vector<std::uint32_t> rowStart_;    // ReplayApart: the rectangles of each tile row
  mutable std::vector<std::uint32_t> rowRects_;
  mutable SurfacePtr fillScratch_;                 // DrawTurnedQuad: the picture of an untextured quad
};

// Merges damage rectangles that overlap or lie close, and everything into one when there are
// more than a few; the result covers every input rectangle, and no two of its rectangles overlap.
void MergeDamage(std::vector<SDL_Rect>& rects);

}  // namespace engine::render_detail
