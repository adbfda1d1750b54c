// engine/render/scaled_copies: stretched pictures kept between frames, for scaled copies drawn
// straight into a software frame. Internal.
//
// A scaled copy (a sprite or text drawn at another size than its pixels) is stretched whole,
// with SDL's linear stretch, then blitted under the clip: the same pixels under any clip. The
// stretch costs far more than the blit, and a frame shows the same picture at the same size
// frame after frame (the board, its bricks), so each stretch is kept, by texture serial, source
// rectangle and size, and drawn again from here until it goes unused for kMaxIdleFrames frames.
// A picture whose size changes every frame (a swelling ring, a shrinking spark) is kept at
// each size too: the next burst passes through the same sizes. While the kept pixels stay
// under kMaxPixels a new size gets a surface of its own; beyond that the entries unused
// longest go first. The surfaces of entries dropped (idle too long, or over the bound) are
// kept as spares for new stretches that fit in them, so a steady frame allocates nothing.
// A stretch drawn a second time gets the spans of its pixels that are not clear, which its
// blits keep to from then on.
//
//   ScaledCopies scaled;
//   scaled.BeginFrame();                                    once per drawn frame
//   const ScaledCopies::Stretched* s = scaled.Get(serial, source, src, w, h);
//   s->surface, s->area                                    the stretched pixels: area of surface
//   scaled.Clear();                                         drops everything (textures lost)
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/blit.h"
#include "engine/render/sdl_util.h"

namespace engine::render_detail {

class ScaledCopies {
 public:
  // Drawn frames an entry is kept without being used.
  static constexpr int kMaxIdleFrames = 30;
  // Pixels of all kept stretches together (4 bytes each): a few screens' worth.
  static constexpr long kMaxPixels = 3 * 1024 * 1024;
  // Surfaces of dropped entries kept for reuse.
  static constexpr std::size_t kMaxSpares = 64;

  struct Stretched {
    SDL_Surface* surface = nullptr;
    SDL_Rect area{};                  // where the stretched picture lies in surface (top-left origin)
    const RowSpan* spans = nullptr;   // per row of area: its pixels that are not clear (BlitArgb);
                                      // nullptr until the stretch is drawn again
  };

  void BeginFrame();  // once per drawn frame: drops the entries idle too long
  // nullptr when SDL cannot stretch (the copy is then not drawn).
  const Stretched* Get(std::uint64_t serial, SDL_Surface* source, const SDL_Rect& src, int w, int h);
  void Clear() {
    entries_.clear();
    spare_.clear();
    spareSpans_.clear();
    keptPixels_ = 0;
  }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Key {
    std::uint64_t serial = 0;
    SDL_Rect src{};
    int w = 0;
    int h = 0;
    Uint32 format = 0;
    bool operator==(const Key& o) const {
      return serial == o.serial && src.x == o.src.x && src.y == o.src.y && src.w == o.src.w && src.h == o.src.h &&
             w == o.w && h == o.h && format == o.format;
    }
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Entry {
    int lastFrame = 0;
    SurfacePtr surface;
    std::vector<RowSpan> spans;
    Stretched stretched;
  };
  // A surface for a new stretch of w x h: a new one under the bound, else the longest idle
  // large enough (taken out of the map), evicting idle entries while over the bound.
  SurfacePtr Room(int w, int h, Uint32 format);
  // Drops an entry; keepSpare: its surface becomes a spare (its pixels stay counted).
  void Evict(std::unordered_map<Key, Entry, KeyHash>::iterator it, bool keepSpare);

  std::unordered_map<Key, Entry, KeyHash> entries_;
  std::vector<SurfacePtr> spare_;  // surfaces of dropped entries, for new stretches (counted)
  std::vector<std::vector<RowSpan>> spareSpans_;  // their span lists, for their capacity
  long keptPixels_ = 0;
  int frame_ = 0;
};

}  // namespace engine::render_detail
