// engine/render/fonts: TrueType faces by name and size, the CJK fallback, and a cache of
// rasterised glyph runs (white textures, tinted when drawn). Internal to the renderer.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "engine/render/text_layout.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine::render_detail {

constexpr int kPrimaryFont = 0;
constexpr int kFallbackFont = 1;

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Font file for a face name ("" = default) and weight; synthetic = bold must be faked.
  std::string FileFor(const std::string& face, bool bold, int which, bool& synthetic);
  TTF_Font* Get(const std::string& face, int px, bool bold, int which);

 private:
  std::map<std::tuple<std::string, int, bool>, TTF_Font*> fonts_;
  std::map<std::string, std::string> resolved_;  // face name -> file ("" = default)
  std::map<std::string, bool> warned_;
};

// Measures with the fonts of one face (for LayoutText).
class FontMeasurer : public TextMeasurer {
 public:
  FontMeasurer(FontLibrary& fonts, std::string face) : fonts_(fonts), face_(std::move(face)) {}
  int FontFor(char32_t codepoint, const TextStyle& style) override;
  float Advance(std::string_view utf8, const TextStyle& style, int font) override;
  float Ascent(const TextStyle& style, int font) override;
  float LineHeight(const TextStyle& style) override;

 private:
  FontLibrary& fonts_;
  std::string face_;
};

class GlyphRunCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    int lastFrame = 0;
  };
  explicit GlyphRunCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~GlyphRunCache();
  GlyphRunCache(const GlyphRunCache&) = delete;
  GlyphRunCache& operator=(const GlyphRunCache&) = delete;

  // The run rasterised in white; nullptr texture when nothing to draw.
  const Entry& Get(FontLibrary& fonts, const std::string& face, const std::string& text, int px, bool bold, int which,
                   int frame);
  void Prune(int frame, int maxAge);  // drops runs unused for maxAge frames
  void Clear();
  long rasterised() const { return rasterised_; }

 private:
  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<std::string, Entry> entries_;
  long rasterised_ = 0;
};

}  // namespace engine::render_detail
