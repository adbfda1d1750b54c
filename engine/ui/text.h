// engine/ui/text: a text control.
//
//   text() / SetText(s)           UTF-8 (set only when it differs); '\n' breaks lines; rich-text tags when richText (rich_text.h)
//   color() / SetColor(c)         base colour with alpha (Graphic)
//   font                          "" = the default (DejaVu Sans); otherwise a font resource path
//                                 ("Fonts/Title" -> assets/Fonts/Title.ttf|.otf|.ttc) or a system
//                                 font name; CJK glyphs missing from it come from WenQuanYi Micro Hei
//   fontSize                      text units (canvas units); lineSpacing multiplies the line height
//   fontStyle                     Normal or Bold (a <b> tag makes a part bold)
//   alignment                     TextAnchor: Upper/Middle/Lower x Left/Center/Right inside the rect
//   horizontalOverflow            Wrap (word wrap inside the rect width) or Overflow (one line per '\n')
//   verticalOverflow              Overflow (lines past the rect still draw) or Truncate (they are dropped)
//   letterSpacing                 extra horizontal space after each letter, text units
//   resizeTextForBestFit          off: fontSize is used. On: the largest size in [resizeTextMinSize,
//                                 resizeTextMaxSize] whose lines fit the rect in width and height
//                                 (wrapping as set; <size> tags scale with it); the min size when none
//                                 fits. Renderer::FontSizeUsed(text) tells the size drawn
//   outlineColor, outlineWidth    an outline (outlineWidth text units, rounded to whole pixels, at
//                                 least one) in outlineColor around the glyphs: copies of them
//                                 shifted left, right, up and down under the text. It is baked into
//                                 the text's picture with the text's colour, so such a text takes
//                                 only its alpha live (a colour tween of it draws the picture
//                                 anew). Off while outlineWidth <= 0 or outlineColor's alpha is 0.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/ui/graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
enum class FontStyle { Normal, Bold };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Behaviour<Text, Graphic> {
 public:
  Text() : Behaviour(Kind::Text) {}

  std::string font;                                          // "" = default font
  int fontSize = 14;                                         // text units
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  float lineSpacing = 1.0f;
  float letterSpacing = 0.0f;                                // text units per letter
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
  bool resizeTextForBestFit = false;                         // fit the size to the rect
  int resizeTextMinSize = 10;                                // text units, best fit only
  int resizeTextMaxSize = 40;                                // text units, best fit only
  Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};                // of the outline; alpha 0: none
  float outlineWidth = 0.0f;                                 // text units; <= 0: none

  const std::string& text() const { return text_; }
  // Text set again to what it shows costs a comparison: no copy, no allocation.
  void SetText(std::string_view s) {
    if (text_ != s) text_.assign(s);
  }

 private:
  std::string text_;
};

}  // namespace engine
