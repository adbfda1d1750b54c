// engine/ui/image: a sprite or a plain colour rectangle.
//
//   sprite() / SetSprite(s)        nullptr = plain colour; a sprite is tinted by color()
//   color() / SetColor(c)          tint with alpha (Graphic)
//   fillAmount() / SetFillAmount   0..1, the part drawn (1 = all)
//   fillMethod                     Horizontal, Vertical or Radial360 (clockwise unless fillClockwise
//                                  is false)
//   fillOrigin                     Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top;
//                                  Radial360: 0 bottom, 1 right, 2 top, 3 left
//   preserveAspect                 the sprite keeps its aspect, fitted and centred in the rect
//   SetNativeSize()                sizeDelta = sprite size in pixels
#pragma once

#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Behaviour<Image, Graphic> {
 public:
  Image() : Behaviour(Kind::Image) {}

  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to 0..1
  void SetNativeSize();

 private:
  std::shared_ptr<Sprite> sprite_;
  float fillAmount_ = 1.0f;
};

}  // namespace engine
