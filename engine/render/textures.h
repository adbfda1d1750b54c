// engine/render/textures: SDL textures of sprites, made on first use. Internal.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Sprite;
}

namespace engine::render_detail {

class SpriteTextures {
 public:
  explicit SpriteTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SpriteTextures();
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  // nullptr when the picture cannot be loaded (warned once per sprite).
  SDL_Texture* Get(const std::shared_ptr<Sprite>& sprite);
  void PruneReleased();  // textures of sprites nobody holds any more
  void Clear();

 private:
  struct Entry {
    std::weak_ptr<Sprite> sprite;
    SDL_Texture* texture = nullptr;
  };
  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace engine::render_detail
