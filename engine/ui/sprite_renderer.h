// engine/ui/sprite_renderer: a sprite in world space, for objects outside the canvases.
//
// World space: the camera looks at (0, 0) with an orthographic half-height of 5 units
// (engine::Renderer::SetWorldCamera); a sprite is sprite.width / pixelsPerUnit units wide,
// times the object's lossyScale, centred on its position, rotated by worldRotationZ.
// Sprite renderers draw below every canvas, by sortingOrder, then hierarchy order.
//
//   sprite() / SetSprite(s), color() / SetColor(c), flipX, flipY, sortingOrder
//   SpriteRenderer::liveCount()     how many exist (templates and inactive ones included); the
//                                   renderer skips looking for them when there are none
#pragma once

#include <atomic>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/sprite.h"

namespace engine {

class SpriteRenderer : public Behaviour<SpriteRenderer> {
 public:
  SpriteRenderer() { ++live_; }
  SpriteRenderer(const SpriteRenderer& other)
      : Behaviour(other), sortingOrder(other.sortingOrder), flipX(other.flipX), flipY(other.flipY),
        sprite_(other.sprite_), color_(other.color_) {
    ++live_;
  }
  ~SpriteRenderer() override { --live_; }
  static int liveCount() { return live_.load(); }

  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }

 private:
  std::shared_ptr<Sprite> sprite_;
  Color color_ = Color::white();
  static inline std::atomic<int> live_{0};
};

}  // namespace engine
