// engine/render/text_pictures: texts laid out and rasterised into one texture each. Internal.
//
// A picture is keyed by everything its pixels depend on (TextInputs): the string, the font,
// the pixel sizes, wrapping, spacing, best fit, truncation and the line alignment. Every Text
// that shows the same thing shares one picture (the bricks' numbers), and a Text whose inputs
// stay the same keeps its picture: a frame draws each text with one copy.
//
// Colour: runs without a colour tag are drawn white and take the Text's live colour when drawn
// (so colour tweens do not rasterise again). A text with colour tags has its colours baked in,
// its base colour then being part of the key; it is drawn with the live alpha only. So is a
// text with an outline: the ink shifted by the outline width in the four directions, in the
// outline's colour, under the ink (what four outline texts drawn under the text would show).
//
//   TextPictures pictures(sdlRenderer);
//   TextPicture& p = pictures.Get(inputs, frame, fonts);   made when missing; a holder sets
//                                                          p.lastFrame each frame it draws it
//   pictures.Prune(frame, maxAge); pictures.made()
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/fonts.h"
#include "engine/render/sdl_util.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::render_detail {

struct TextInputs {
  std::string text;
  std::string font;
  int fontSize = 0;             // text units; <size> tags keep their ratio to it
  float scale = 1.0f;           // pixels per text unit
  bool bold = false;
  bool rich = true;
  float wrapWidth = 0.0f;       // pixels; 0: no wrapping
  float letterSpacing = 0.0f;   // pixels per letter
  float lineSpacing = 1.0f;
  bool bestFit = false;         // then the size range and the rect below count
  int minSize = 0;
  int maxSize = 0;
  float fitWidth = 0.0f;        // pixels
  float fitHeight = 0.0f;
  float truncateHeight = -1.0f; // pixels the lines must fit in; -1: lines overflow
  int column = 0;               // line alignment: 0 left, 1 centre, 2 right
  std::uint32_t bakedColor = 0; // 0xRRGGBB | 1 << 24 when colour tags or an outline may be baked in, else 0
  std::uint32_t outlineColor = 0;  // 0xAARRGGBB of the outline (with outlinePixels > 0)
  int outlinePixels = 0;        // outline width; 0: none
  bool operator==(const TextInputs&) const = default;
};

struct TextInputsHash {
  std::size_t operator()(const TextInputs& in) const;
};

struct TextPicture {
  int fontSize = 0;               // text units laid out at (the fitted size under best fit)
  SDL_Texture* texture = nullptr; // nullptr: nothing to draw
  SurfacePtr source;              // its pixels (kFramePixelFormat), for scaled copies
  std::uint64_t serial = 0;
  int width = 0;                  // texture pixels
  int height = 0;
  float offsetX = 0.0f;           // the texture's top-left from the text block's, pixels
  float offsetY = 0.0f;
  float blockWidth = 0.0f;        // the widest shown line
  float blockHeight = 0.0f;       // the shown lines together
  bool baked = false;             // colours in the texture: tint with alpha only
  int lastFrame = 0;
};

class TextPictures {
 public:
  explicit TextPictures(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TextPictures();
  TextPictures(const TextPictures&) = delete;
  TextPictures& operator=(const TextPictures&) = delete;

  TextPicture& Get(const TextInputs& inputs, int frame, FontLibrary& fonts);
  void Prune(int frame, int maxAge);  // drops pictures unused for maxAge frames
  void Clear();
  long made() const { return made_; }

 private:
  void Make(const TextInputs& in, TextPicture& picture, FontLibrary& fonts);

  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<TextInputs, TextPicture, TextInputsHash> pictures_;
  long made_ = 0;
};

}  // namespace engine::render_detail
