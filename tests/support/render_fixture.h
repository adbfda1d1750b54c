// tests/support/render_fixture: a headless runtime with the renderer and the event system.
//
//   testsupport::RenderFixture fx;                 450 x 800 screen, offscreen drawing of every frame
//   fx.MakeCanvas({640, 1136}, 0.0f)                a root canvas with a scaler
//   fx.MakeImage(parent, size, color, localPos)     an Image child
//   fx.Frame(n)                                     runs n frames
//   fx.Press(p), fx.Release(p), fx.Click(p)         primary pointer at screen pixels (bottom left)
//   fx.PixelAt(canvas, canvasPoint)                 the last frame's pixel under a canvas point
#pragma once

#include <memory>

#include "engine/core/runtime.h"
#include "engine/core/screen_size.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"

namespace testsupport {

class RenderFixture {
 public:
  explicit RenderFixture(int width = engine::kDefaultScreenWidth, int height = engine::kDefaultScreenHeight);

  engine::Runtime runtime;
  engine::Renderer renderer;
  engine::EventSystem events;

  engine::Canvas* MakeCanvas(engine::Vec2 reference = {640.0f, 1136.0f}, float match = 0.0f, int sortOrder = 0);
  engine::Image* MakeImage(engine::GameObject* parent, engine::Vec2 size, engine::Color color,
                           engine::Vec3 localPosition = {});
  void Frame(int count = 1);
  void Press(engine::Vec2 screenPx);
  void Release(engine::Vec2 screenPx);
  void Click(engine::Vec2 screenPx);  // press, a frame, release, a frame
  engine::Pixel PixelAt(const engine::Canvas& canvas, engine::Vec2 canvasPoint);
};

}  // namespace testsupport
