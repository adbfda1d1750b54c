#include "engine/render/textures.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/log/log.h"
#include "engine/ui/sprite.h"

namespace engine::render_detail {
namespace {

SDL_Surface* LoadSurface(const Sprite& sprite) {
  if (!sprite.pixels().empty()) {
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(sprite.pixels().data()), sprite.width(),
                                              sprite.height(), 32, sprite.width() * 4, SDL_PIXELFORMAT_RGBA32);
  }
  if (sprite.filePath().empty()) return nullptr;
  return IMG_Load(sprite.filePath().c_str());
}

}  // namespace

SpriteTextures::~SpriteTextures() { Clear(); }

SDL_Texture* SpriteTextures::Get(const std::shared_ptr<Sprite>& sprite) {
  if (!sprite) return nullptr;
  auto [it, inserted] = entries_.try_emplace(sprite->id());
  Entry& e = it->second;
  if (!inserted) return e.texture;
  e.sprite = sprite;
  SDL_Surface* surface = LoadSurface(*sprite);
  if (surface) {
    e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
  }
  if (!e.texture) {
    std::string what = sprite->path().empty() ? sprite->name() : sprite->path();
    Log::Warning("Sprite \"" + what + "\" could not be loaded (" + SDL_GetError() + "); drawn as plain colour");
    return nullptr;
  }
  SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  return e.texture;
}

void SpriteTextures::PruneReleased() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.sprite.expired()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void SpriteTextures::Clear() {
  for (auto& [id, e] : entries_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  entries_.clear();
}

}  // namespace engine::render_detail
