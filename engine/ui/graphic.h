// engine/ui/graphic: base of the drawable UI controls (Text, Image).
//
//   color() / SetColor(c)      colour with alpha; tweens fade and recolour through these
//   raycastTarget              true: the control can be hit by the pointer (and blocks what lies below)
//   canvas()                   the root Canvas above this control, or nullptr (then it is not drawn)
//   stateTint()                multiplier set by a Button's colour transition (white when idle)
//   Raycast(canvasPoint)       true when the point (root canvas units) lies inside the rectangle
//   graphicKind()              Image, Text or Mesh (what derives from them says its base)
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Canvas;

class Graphic : public Component {
 public:
  enum class Kind : std::uint8_t { Image, Text, Mesh };

  bool raycastTarget = true;  // hit by the pointer

  Kind graphicKind() const { return kind_; }
  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  Canvas* canvas() const;
  bool Raycast(Vec2 canvasPoint) const;

  const Color& stateTint() const { return stateTint_; }
  void SetStateTint(const Color& tint) { stateTint_ = tint; }

 protected:
  explicit Graphic(Kind kind) : kind_(kind) { graphic_ = this; }
  Graphic(const Graphic& other)
      : Component(other), raycastTarget(other.raycastTarget), color_(other.color_), stateTint_(other.stateTint_),
        kind_(other.kind_) {
    graphic_ = this;
  }

 private:
  Color color_ = Color::white();
  Color stateTint_ = Color::white();
  Kind kind_;
};

}  // namespace engine
