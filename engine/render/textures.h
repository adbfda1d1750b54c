// engine/render/textures: SDL textures of sprites, made on first use. Internal.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/sdl_util.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Sprite;
}

namespace engine::render_detail {

struct TextureRef {
  SDL_Texture* texture = nullptr;  // nullptr when the picture cannot be loaded
  std::uint64_t serial = 0;        // NextTextureSerial() of the texture
  bool opaque = false;             // every texel has alpha 255
  int width = 0;                   // pixels
  int height = 0;
  SDL_Surface* source = nullptr;   // the pixels in kFramePixelFormat, for scaled copies drawn
                                   // straight into a software frame; nullptr when not kept
};

class SpriteTextures {
 public:
  explicit SpriteTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SpriteTextures();
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  // Warns once per sprite that cannot be loaded.
  const TextureRef& Get(const std::shared_ptr<Sprite>& sprite);
  void PruneReleased();  // textures of sprites nobody holds any more
  void Clear();

 private:
  struct Entry {
    std::weak_ptr<Sprite> sprite;
    SDL_Texture* texture = nullptr;
    SurfacePtr source;
    TextureRef ref;
  };
  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace engine::render_detail
