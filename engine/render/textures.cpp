/*
 * Turns sprites into SDL textures on first request and caches them by sprite id. Get loads the
 * pixels into a surface of the frame format, uploads it and hands out a TextureRef pointing at
 * both the texture and that surface. The cache holds sprites only weakly, so PruneReleased can
 * find entries whose sprite has gone; Clear, which the destructor also runs, drops them all.
 */
#include "engine/render/textures.h"

#include <SDL.h>

#include "engine/log/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/png.h"
#include "engine/render/sdl_util.h"
#include "engine/ui/sprite.h"

namespace engine::render_detail {
namespace {

// Every pixel's alpha is 255 (a surface in kFramePixelFormat).
bool Opaque(const SDL_Surface* surface) {
  for (int y = 0; y < surface->h; ++y) {
    // Rows are stepped in bytes by pitch, since SDL may pad a row beyond w * 4 bytes.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                            static_cast<std::ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < surface->w; ++x)
      if ((row[x] >> 24) != 0xFFu) return false;
  }
  return true;
}

// The sprite's pixels in kFramePixelFormat: a file is decoded straight into the surface.
SurfacePtr LoadPixels(const Sprite& sprite) {
  if (!sprite.pixels().empty()) {
    SurfacePtr converted;
    if (SDL_Surface* wrapped = sprite.width() > 0 && sprite.height() > 0
                                   ? WrapRGBA(sprite.pixels().data(), sprite.width(), sprite.height())
                                   : nullptr) {
      converted.reset(SDL_ConvertSurfaceFormat(wrapped, kFramePixelFormat, 0));
      SDL_FreeSurface(wrapped);
    }
    return converted;
  }
  SurfacePtr surface;
  if (sprite.filePath().empty()) return surface;
  const bool decoded = DecodePNGFileArgb(sprite.filePath(), [&surface](int w, int h) -> PixelRows {
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFramePixelFormat));
    if (!surface) return {};
    return {static_cast<std::uint8_t*>(surface->pixels), surface->pitch};
  });
  // A decode that fails partway can leave a half-filled surface; dropping it makes null the one
  // sign of failure.
  if (!decoded) surface.reset();
  return surface;
}

}  // namespace

SpriteTextures::~SpriteTextures() { Clear(); }

const TextureRef& SpriteTextures::Get(const std::shared_ptr<Sprite>& sprite) {
  static const TextureRef none;
  if (!sprite) return none;
  auto [it, inserted] = entries_.try_emplace(sprite->id());
  Entry& e = it->second;
  // A failed load keeps its entry with a null texture, so later calls neither decode nor warn
  // again until the entry is removed.
  if (!inserted) return e.ref;
  e.sprite = sprite;
  e.source = LoadPixels(*sprite);
  if (e.source) e.texture = SDL_CreateTextureFromSurface(renderer_, e.source.get());
  if (!e.texture) {
    std::string what = sprite->path().empty() ? sprite->name() : sprite->path();
    Log::Warning("Sprite \"" + what + "\" could not be loaded (" + SDL_GetError() + "); drawn as plain colour");
    return e.ref;
  }
  SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  // The ref only borrows the texture and surface of its entry. References into an unordered_map
  // survive rehashing, so the returned one holds until the entry is erased.
  e.ref = {e.texture, NextTextureSerial(), Opaque(e.source.get()), e.source->w, e.source->h, e.source.get()};
  return e.ref;
}

void SpriteTextures::PruneReleased() {
  DestroyTexturesIf(entries_, [](const Entry& e) { return e.sprite.expired(); });
}

void SpriteTextures::Clear() {
  DestroyTexturesIf(entries_, [](const Entry&) { return true; });
}

}  // namespace engine::render_detail
