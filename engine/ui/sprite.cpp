/*
 * Creates sprites from PNG resources or from raw pixels, each with an id from one atomic counter.
 * Load reads just the file's header for the size and leaves pixels() empty. It holds the cache
 * mutex from lookup to insertion, so threads asking for the same path share one sprite.
 */
#include "engine/ui/sprite.h"

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <set>

#include "engine/core/strings.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"

namespace engine {
namespace {

struct Cache {
  std::mutex mutex;
  // Holds a reference, so a loaded sprite lives at least until ClearCache.
  std::map<std::string, std::shared_ptr<Sprite>> loaded;
  std::set<std::string> missing;  // warned once
};

// Built on first use, which makes it usable even during static initialisation.
Cache& cache() {
  static Cache c;
  return c;
}

std::atomic<std::uint64_t> g_lastId{0};

std::uint32_t BigEndian32(const unsigned char* p) {
  // Widened before shifting, as a byte promoted to int could overflow at 24 bits. Bytes 0, 0, 1, 0
  // give 256.
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

// Size from the PNG header (signature, then the IHDR chunk); false when not a PNG.
bool ReadPngSize(const std::string& file, int& width, int& height) {
  std::ifstream in(file, std::ios::binary);
  // 8 signature bytes, 4 of chunk length, 4 of chunk type, then width and height of 4 each.
  unsigned char header[24] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (int i = 0; i < 8; ++i)
    if (header[i] != kSignature[i]) return false;
  if (header[12] != 'I' || header[13] != 'H' || header[14] != 'D' || header[15] != 'R') return false;
  std::uint32_t w = BigEndian32(header + 16);
  std::uint32_t h = BigEndian32(header + 20);
  if (w == 0 || h == 0 || w > 1u << 16 || h > 1u << 16) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace

Sprite::Sprite(std::string name, std::string path, std::string filePath, int width, int height,
               std::vector<std::uint8_t> pixels)
    : name_(std::move(name)),
      path_(std::move(path)),
      filePath_(std::move(filePath)),
      width_(width),
      height_(height),
      pixels_(std::move(pixels)),
      id_(++g_lastId) {}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  if (auto it = c.loaded.find(path); it != c.loaded.end()) return it->second;
  if (c.missing.count(path)) return nullptr;
  std::string file = Resources::Find(path, {".png"});
  if (file.empty()) {
    c.missing.insert(path);
    Log::Warning("Sprite not found: \"" + path + "\"");
    return nullptr;
  }
  int w = 0;
  int h = 0;
  // The sprite is still made and cached, with size 0x0, so this warning does not repeat on each
  // Load.
  if (!ReadPngSize(file, w, h)) Log::Warning("Sprite \"" + path + "\" is not a readable PNG: " + file);
  auto sprite = std::make_shared<Sprite>(BaseName(path), path, file, w, h, std::vector<std::uint8_t>{});
  c.loaded.emplace(path, sprite);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::FromPixels(int width, int height, std::vector<std::uint8_t> rgba, std::string name) {
  // Multiplies as size_t to avoid int overflow; a 2x3 picture needs 24 bytes.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) {
    Log::Error("Sprite::FromPixels: pixel data does not match " + std::to_string(width) + "x" + std::to_string(height));
    return nullptr;
  }
  return std::make_shared<Sprite>(std::move(name), "", "", width, height, std::move(rgba));
}

// Sprites held elsewhere stay valid, but the next Load of their path makes a new object with a new
// id. Missing paths are searched for again.
void Sprite::ClearCache() {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  c.loaded.clear();
  c.missing.clear();
}

}  // namespace engine
