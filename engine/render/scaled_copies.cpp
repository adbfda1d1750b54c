#include "engine/render/scaled_copies.h"

#include <algorithm>

namespace engine::render_detail {
namespace {

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

long Pixels(const SDL_Surface* s) { return s ? static_cast<long>(s->w) * s->h : 0; }

}  // namespace

ScaledCopies::Entry* ScaledCopies::Find(std::uint64_t serial, const SDL_Rect& src, int w, int h, Uint32 format) {
  for (Entry& e : entries_)
    if (e.serial == serial && e.format == format && e.stretched.area.w == w && e.stretched.area.h == h &&
        SameRect(e.src, src))
      return &e;
  return nullptr;
}

// A surface for a new stretch: one idle since before the last frame that is large enough (the
// longest idle first), else a new one; the oldest idle ones go while the kept pixels exceed
// the bound.
ScaledCopies::Entry* ScaledCopies::Room(int w, int h, Uint32 format) {
  Entry* reuse = nullptr;
  for (Entry& e : entries_) {
    if (e.lastFrame >= frame_ - 1 || e.format != format || e.surface->w < w || e.surface->h < h) continue;
    if (!reuse || e.lastFrame < reuse->lastFrame) reuse = &e;
  }
  if (reuse) return reuse;
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
  if (!surface) return nullptr;
  long excess = KeptPixels() + Pixels(surface.get()) - kMaxPixels;
  while (excess > 0) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->lastFrame < frame_ && (oldest == entries_.end() || it->lastFrame < oldest->lastFrame)) oldest = it;
    if (oldest == entries_.end()) break;
    excess -= Pixels(oldest->surface.get());
    entries_.erase(oldest);
  }
  Entry& e = entries_.emplace_back();
  e.format = format;
  e.surface = std::move(surface);
  return &e;
}

long ScaledCopies::KeptPixels() const {
  long total = 0;
  for (const Entry& e : entries_) total += Pixels(e.surface.get());
  return total;
}

void ScaledCopies::BeginFrame() {
  ++frame_;
  std::erase_if(entries_, [&](const Entry& e) { return frame_ - e.lastFrame > kMaxIdleFrames; });
}

const ScaledCopies::Stretched* ScaledCopies::Get(std::uint64_t serial, SDL_Surface* source, const SDL_Rect& src, int w,
                                                 int h) {
  if (!source || w <= 0 || h <= 0) return nullptr;
  const Uint32 format = source->format->format;
  if (Entry* kept = Find(serial, src, w, h, format)) {
    kept->lastFrame = frame_;
    return &kept->stretched;
  }
  Entry* e = Room(w, h, format);
  if (!e) return nullptr;
  e->serial = 0;
  e->lastFrame = frame_;
  SDL_Rect area{0, 0, w, h};
  SDL_Rect from = src;
  if (SDL_SoftStretchLinear(source, &from, e->surface.get(), &area) != 0) return nullptr;
  e->serial = serial;
  e->src = src;
  e->stretched = {e->surface.get(), area};
  return &e->stretched;
}

}  // namespace engine::render_detail
