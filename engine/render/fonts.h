// engine/render/fonts: TrueType faces by name and size, the CJK fallback, and the measurer the
// layout uses. Internal to the renderer.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/render/text_layout.h"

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

  // Font file for a face name ("" = default) and weight; synthetic = bold must be faked. The
  // text lives as long as the library, one pointer per file and face.
  const char* FileFor(const std::string& face, bool bold, int which, bool& synthetic);
  TTF_Font* Get(const std::string& face, int px, bool bold, int which);

 private:
  // By the FileFor pointer: no text is copied to look a font up.
  std::map<std::tuple<const char*, int, bool>, TTF_Font*> fonts_;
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
  std::string text_;  // Advance's NUL-terminated copy
};

}  // namespace engine::render_detail
