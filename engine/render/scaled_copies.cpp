#include "engine/render/scaled_copies.h"

#include <algorithm>
#include <functional>

namespace engine::render_detail {
namespace {

long Pixels(const SDL_Surface* s) { return s ? static_cast<long>(s->w) * s->h : 0; }

// Widest stretch whose spans are kept (they are 16-bit).
constexpr int kMaxSpanWidth = 65535;

}  // namespace

std::size_t ScaledCopies::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<std::uint64_t>()(k.serial);
  for (int v : {k.src.x, k.src.y, k.src.w, k.src.h, k.w, k.h, static_cast<int>(k.format)})
    h = h * 1000003u ^ static_cast<std::size_t>(static_cast<unsigned>(v));
  return h;
}

void ScaledCopies::Evict(std::unordered_map<Key, Entry, KeyHash>::iterator it, bool keepSpare) {
  if (spareSpans_.size() < kMaxSpares) spareSpans_.push_back(std::move(it->second.spans));
  if (keepSpare && it->second.surface && spare_.size() < kMaxSpares) {
    spare_.push_back(std::move(it->second.surface));
  } else {
    keptPixels_ -= Pixels(it->second.surface.get());
  }
  entries_.erase(it);
}

SurfacePtr ScaledCopies::Room(int w, int h, Uint32 format) {
  // The smallest spare that fits.
  auto fit = spare_.end();
  for (auto it = spare_.begin(); it != spare_.end(); ++it)
    if ((*it)->format->format == format && (*it)->w >= w && (*it)->h >= h &&
        (fit == spare_.end() || Pixels(it->get()) < Pixels(fit->get())))
      fit = it;
  if (fit != spare_.end()) {
    SurfacePtr surface = std::move(*fit);
    *fit = std::move(spare_.back());
    spare_.pop_back();
    return surface;
  }
  // Spares too small for this one go before any kept stretch does.
  while (!spare_.empty() && keptPixels_ + static_cast<long>(w) * h > kMaxPixels) {
    keptPixels_ -= Pixels(spare_.back().get());
    spare_.pop_back();
  }
  const long wanted = static_cast<long>(w) * h;
  if (keptPixels_ + wanted > kMaxPixels) {
    // The longest idle entry whose surface is large enough gives its surface; others idle
    // longest go while the bound is exceeded.
    auto reuse = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      const Entry& e = it->second;
      if (e.lastFrame >= frame_ || it->first.format != format || e.surface->w < w || e.surface->h < h) continue;
      if (reuse == entries_.end() || e.lastFrame < reuse->second.lastFrame) reuse = it;
    }
    if (reuse != entries_.end()) {
      SurfacePtr surface = std::move(reuse->second.surface);
      if (spareSpans_.size() < kMaxSpares) spareSpans_.push_back(std::move(reuse->second.spans));
      entries_.erase(reuse);  // its pixels stay counted: the surface lives on
      return surface;
    }
    while (keptPixels_ + wanted > kMaxPixels) {
      auto oldest = entries_.end();
      for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->second.lastFrame < frame_ && (oldest == entries_.end() || it->second.lastFrame < oldest->second.lastFrame))
          oldest = it;
      if (oldest == entries_.end()) break;  // all in use this frame: over the bound for now
      Evict(oldest, false);
    }
  }
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
  keptPixels_ += Pixels(surface.get());
  return surface;
}

void ScaledCopies::BeginFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    auto next = std::next(it);
    if (frame_ - it->second.lastFrame > kMaxIdleFrames) Evict(it, true);
    it = next;
  }
}

const ScaledCopies::Stretched* ScaledCopies::Get(std::uint64_t serial, SDL_Surface* source, const SDL_Rect& src, int w,
                                                 int h) {
  if (!source || w <= 0 || h <= 0) return nullptr;
  const Key key{serial, src, w, h, source->format->format};
  if (auto kept = entries_.find(key); kept != entries_.end()) {
    Entry& e = kept->second;
    e.lastFrame = frame_;
    // Drawn again: now worth its spans (a size drawn once, as a pulse passes, goes without).
    if (!e.stretched.spans && w <= kMaxSpanWidth) {
      if (e.spans.capacity() < static_cast<std::size_t>(h) && !spareSpans_.empty()) {
        // A spare list long enough, if there is one.
        auto fit = std::find_if(spareSpans_.begin(), spareSpans_.end(),
                                [h](const std::vector<RowSpan>& v) { return v.capacity() >= static_cast<std::size_t>(h); });
        if (fit == spareSpans_.end()) fit = spareSpans_.end() - 1;
        std::swap(e.spans, *fit);
        if (fit->capacity() == 0) {
          *fit = std::move(spareSpans_.back());
          spareSpans_.pop_back();
        }
      }
      RowSpansOf(e.surface.get(), w, h, e.spans);
      e.stretched.spans = e.spans.data();
    }
    return &e.stretched;
  }
  SurfacePtr surface = Room(w, h, key.format);
  if (!surface) return nullptr;
  SDL_Rect area{0, 0, w, h};
  SDL_Rect from = src;
  if (SDL_SoftStretchLinear(source, &from, surface.get(), &area) != 0) {
    keptPixels_ -= Pixels(surface.get());
    return nullptr;
  }
  Entry& e = entries_[key];
  e.lastFrame = frame_;
  e.stretched = {surface.get(), area, nullptr};
  e.surface = std::move(surface);
  return &e.stretched;
}

}  // namespace engine::render_detail
