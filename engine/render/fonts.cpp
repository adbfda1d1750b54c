/*
 * Turns a face name, pixel size and weight into an open SDL_ttf font and answers text measurements
 * with it. A name is resolved to a file once, and the resulting pointer is part of the key under
 * which open fonts are cached. The measurer fetches its font anew on each call rather than keeping
 * it, because a later fetch may empty the cache and close it.
 */
#include "engine/render/fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <filesystem>

#include "engine/log/log.h"
#include "engine/resources/resources.h"

namespace engine::render_detail {
namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kWenQuanYi = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr std::size_t kMaxOpenFonts = 48;

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

FontLibrary::FontLibrary() = default;

FontLibrary::~FontLibrary() {
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

const char* FontLibrary::FileFor(const std::string& face, bool bold, int which, bool& synthetic) {
  synthetic = false;
  if (which == kFallbackFont) {
    synthetic = bold;
    return kWenQuanYi;
  }
  auto it = resolved_.find(face);
  if (it == resolved_.end()) {
    std::string file;
    if (!face.empty()) {
      file = Resources::Find(face, {".ttf", ".otf", ".ttc"});
      if (file.empty() && Exists(face)) file = face;
      if (file.empty()) Log::Warning("Font \"" + face + "\" not found; using the default font");
    }
    // A failed search is stored too, as an empty string, so a missing face is searched for and
    // warned about once. Map nodes don't move and entries are never erased, which keeps the
    // returned c_str() usable as a key.
    it = resolved_.emplace(face, file).first;
  }
  // The default face has a real bold file, so synthetic stays false here.
  if (it->second.empty()) return bold ? kDejaVuBold : kDejaVu;
  synthetic = bold;
  return it->second.c_str();
}

TTF_Font* FontLibrary::Get(const std::string& face, int px, bool bold, int which) {
  bool synthetic = false;
  const char* file = FileFor(face, bold, which, synthetic);
  // Clamped before the key is built: sizes 0 and 1 share one font.
  px = std::max(1, px);
  const auto key = std::make_tuple(file, px, synthetic);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  // With 48 fonts open, the next new one closes them all, so pointers returned earlier must not be
  // used after this call.
  if (fonts_.size() >= kMaxOpenFonts) {
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
  }
  TTF_Font* font = TTF_OpenFont(file, px);
  if (!font) {
    if (!warned_[file]) Log::Error(std::string("Cannot open font ") + file + ": " + TTF_GetError());
    warned_[file] = true;
    // The retry cannot recurse again: an empty face without bold resolves to kDejaVu, which this
    // test excludes.
    if (which == kPrimaryFont && std::string_view(file) != kDejaVu && !bold) return Get("", px, false, kPrimaryFont);
    return nullptr;
  }
  if (synthetic) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  fonts_.emplace(key, font);
  return font;
}

int FontMeasurer::FontFor(char32_t codepoint, const TextStyle& style) {
  TTF_Font* primary = fonts_.Get(face_, style.size, style.bold, kPrimaryFont);
  // ASCII skips the glyph lookup. A character that neither font has also ends up with the primary
  // one.
  if (primary && (codepoint < 0x80 || TTF_GlyphIsProvided32(primary, codepoint))) return kPrimaryFont;
  TTF_Font* fallback = fonts_.Get(face_, style.size, style.bold, kFallbackFont);
  if (fallback && TTF_GlyphIsProvided32(fallback, codepoint)) return kFallbackFont;
  return kPrimaryFont;
}

float FontMeasurer::Advance(std::string_view utf8, const TextStyle& style, int font) {
  TTF_Font* f = fonts_.Get(face_, style.size, style.bold, font);
  if (!f || utf8.empty()) return 0.0f;
  int w = 0;
  int h = 0;
  text_.assign(utf8);  // TTF wants it NUL-terminated; the buffer is kept
  if (TTF_SizeUTF8(f, text_.c_str(), &w, &h) != 0) return 0.0f;
  return static_cast<float>(w);
}

float FontMeasurer::Ascent(const TextStyle& style, int font) {
  TTF_Font* f = fonts_.Get(face_, style.size, style.bold, font);
  return f ? static_cast<float>(TTF_FontAscent(f)) : static_cast<float>(style.size);
}

float FontMeasurer::LineHeight(const TextStyle& style) {
  TTF_Font* f = fonts_.Get(face_, style.size, style.bold, kPrimaryFont);
  // Without a font the height is estimated: size 20 gives 24.
  return f ? static_cast<float>(TTF_FontLineSkip(f)) : static_cast<float>(style.size) * 1.2f;
}

}  // namespace engine::render_detail
