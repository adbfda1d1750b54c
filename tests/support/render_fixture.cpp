/*
 * Sets up a runtime, a renderer and an event system together, and gives tests short ways to build
 * canvases, send pointer input and read pixels. Pointer calls queue their actions and then step
 * the runtime, so their effects can be checked on return. Pixel reads do not step anything, so a
 * change to the scene needs a Frame call first.
 */
#include "support/render_fixture.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace testsupport {
namespace {

// Every frame is drawn, so the renderer's counters count frames as a window would.
engine::RendererOptions RendererOptionsFor(int width, int height) {
  engine::RendererOptions options;
  options.width = width;
  options.height = height;
  options.drawEveryFrame = true;
  return options;
}

}  // namespace

// The members are built in the order the class declares them; runtime has to stay first because
// the other two take it.
RenderFixture::RenderFixture(int width, int height)
    : runtime(engine::RuntimeOptions{true, 1.0f / 60.0f, 1, width, height}),
      renderer(runtime, RendererOptionsFor(width, height)),
      events(runtime) {}

engine::Canvas* RenderFixture::MakeCanvas(engine::Vec2 reference, float match, int sortOrder) {
  engine::GameObject* obj = engine::CreateObject("Canvas");
  auto* scaler = obj->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = reference;
  scaler->matchWidthOrHeight = match;
  auto* canvas = obj->AddComponent<engine::Canvas>();
  canvas->sortOrder = sortOrder;
  // Comes after the scaler and sort order are set, and before the canvas is handed out, without a
  // frame having to run.
  canvas->RefreshRect();
  return canvas;
}

engine::Image* RenderFixture::MakeImage(engine::GameObject* parent, engine::Vec2 size, engine::Color color,
                                        engine::Vec3 localPosition) {
  engine::GameObject* obj = engine::CreateObject("Image", parent);
  obj->transform.sizeDelta = size;
  obj->transform.localPosition = localPosition;
  auto* image = obj->AddComponent<engine::Image>();
  image->SetColor(color);
  return image;
}

void RenderFixture::Frame(int count) {
  for (int i = 0; i < count; ++i) runtime.Step();
}

void RenderFixture::Press(engine::Vec2 p) {
  runtime.input().QueuePointer(engine::PointerAction::Down, p.x, p.y);
  Frame();
}

void RenderFixture::Release(engine::Vec2 p) {
  // The move comes first, so the pointer is at p when it goes up; a Press at another point
  // followed by this makes a drag. Both actions are queued before the one frame.
  runtime.input().QueuePointer(engine::PointerAction::Move, p.x, p.y);
  runtime.input().QueuePointer(engine::PointerAction::Up, p.x, p.y);
  Frame();
}

void RenderFixture::Click(engine::Vec2 p) {
  Press(p);
  Release(p);
}

engine::Pixel RenderFixture::PixelAt(const engine::Canvas& canvas, engine::Vec2 canvasPoint) {
  engine::Vec2 s = engine::UI::CanvasToScreen(canvas, canvasPoint);
  // floor rounds down on both sides of zero: 10.7 reads pixel 10, and -0.5 becomes -1, where a
  // plain cast would give 0.
  return renderer.ReadPixel(static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y)));
}

}  // namespace testsupport
