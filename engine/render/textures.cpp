#include "engine/render/textures.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/log/log.h"
#include "engine/render/sdl_util.h"
#include "engine/ui/sprite.h"

namespace engine::render_detail {
namespace {

SDL_Surface* LoadSurface(const Sprite& sprite) {
  if (!sprite.pixels().empty()) {
    return WrapRGBA(sprite.pixels().data(), sprite.width(), sprite.height());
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
  DestroyTexturesIf(entries_, [](const Entry& e) { return e.sprite.expired(); });
}

void SpriteTextures::Clear() {
  DestroyTexturesIf(entries_, [](const Entry&) { return true; });
}

}  // namespace engine::render_detail
