#include "engine/render/textures.h"

#include <SDL.h>

#include "engine/log/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/png.h"
#include "engine/render/sdl_util.h"
#include "engine/ui/sprite.h"

namespace engine::render_detail {
namespace {

// Every pixel's alpha is 255.
bool Opaque(const std::uint8_t* rgba, std::size_t pixels) {
  for (std::size_t i = 0; i < pixels; ++i)
    if (rgba[i * 4 + 3] != 255) return false;
  return true;
}

}  // namespace

SpriteTextures::~SpriteTextures() { Clear(); }

const TextureRef& SpriteTextures::Get(const std::shared_ptr<Sprite>& sprite) {
  static const TextureRef none;
  if (!sprite) return none;
  auto [it, inserted] = entries_.try_emplace(sprite->id());
  Entry& e = it->second;
  if (!inserted) return e.ref;
  e.sprite = sprite;
  ImageRGBA file;
  const std::uint8_t* pixels = sprite->pixels().data();
  int w = sprite->width();
  int h = sprite->height();
  if (sprite->pixels().empty() && !sprite->filePath().empty() && DecodePNGFile(sprite->filePath(), file)) {
    pixels = file.rgba.data();
    w = file.width;
    h = file.height;
  }
  if (SDL_Surface* wrapped = pixels && w > 0 && h > 0 ? WrapRGBA(pixels, w, h) : nullptr) {
    e.source.reset(SDL_ConvertSurfaceFormat(wrapped, kFramePixelFormat, 0));
    SDL_FreeSurface(wrapped);
    if (e.source) e.texture = SDL_CreateTextureFromSurface(renderer_, e.source.get());
  }
  if (!e.texture) {
    std::string what = sprite->path().empty() ? sprite->name() : sprite->path();
    Log::Warning("Sprite \"" + what + "\" could not be loaded (" + SDL_GetError() + "); drawn as plain colour");
    return e.ref;
  }
  SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  e.ref = {e.texture, NextTextureSerial(), Opaque(pixels, static_cast<std::size_t>(w) * static_cast<std::size_t>(h)), w, h,
           e.source.get()};
  return e.ref;
}

void SpriteTextures::PruneReleased() {
  DestroyTexturesIf(entries_, [](const Entry& e) { return e.sprite.expired(); });
}

void SpriteTextures::Clear() {
  DestroyTexturesIf(entries_, [](const Entry&) { return true; });
}

}  // namespace engine::render_detail
