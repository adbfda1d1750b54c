// engine/ui/sprite: a picture drawn by Image and SpriteRenderer.
//
//   engine::Sprite::Load("Kestrel/Skin/NOTEBOOK/brick")   assets/<path>.png, cached by path;
//                                                        nullptr (warning once per path) when absent
//   engine::Sprite::FromPixels(w, h, rgba, name)          from memory (e.g. a screenshot); not cached
//   sprite->name()                                       file name without extension ("brick")
//   sprite->path(), filePath()                           resource path, full file path ("" from memory)
//   sprite->width(), height()                            size in pixels
//   sprite->pixelsPerUnit                                world-space size of a SpriteRenderer (100)
//   sprite->pixels()                                     RGBA bytes of a sprite made from memory
//   engine::Sprite::ClearCache()
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Sprite {
 public:
  static std::shared_ptr<Sprite> Load(const std::string& path);
  static std::shared_ptr<Sprite> FromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                            std::string name = "texture");
  static void ClearCache();

  float pixelsPerUnit = 100.0f;  // SpriteRenderer: pixels per world unit

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  const std::string& filePath() const { return filePath_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::uint64_t id() const { return id_; }  // unique per sprite, for backend caches

  Sprite(std::string name, std::string path, std::string filePath, int width, int height,
         std::vector<std::uint8_t> pixels);

 private:
  std::string name_;
  std::string path_;
  std::string filePath_;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t id_ = 0;
};

}  // namespace engine
