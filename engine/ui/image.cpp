/*
 * Clamps the fill and copies the sprite's pixel size, changing nothing without a sprite.
 */
#include "engine/ui/image.h"

namespace engine {

void Image::SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

void Image::SetNativeSize() {
  if (!sprite_) return;
  transform().sizeDelta = {static_cast<float>(sprite_->width()), static_cast<float>(sprite_->height())};
}

}  // namespace engine
