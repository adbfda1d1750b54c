// engine/render/renderer: draws the frame, in a window or offscreen, on one SDL_Renderer path.
//
// The frame: world-space SpriteRenderers (below), then every active root Canvas by sortOrder
// (images: sprite or colour, tint, fill; texts: SDL2_ttf, glyph runs cached while unchanged).
// The game screen is Runtime::SetScreenSize's size: the offscreen surface when headless, the
// window (or its letterboxed area, see letterboxAspect) otherwise. Installs a Phase::Draw hook
// and a Phase::EndOfFrame hook (screenshots requested during the frame, then present).
//
//   engine::Renderer renderer(runtime, {.headless = true});   kDefaultScreenWidth x kDefaultScreenHeight
//   engine::Renderer::Current()
//   renderer.ok()                        false when SDL could not give a renderer (nothing draws)
//   renderer.DrawFrame()                 draws now (the Draw hook calls it)
//   renderer.SavePNG(path)               the last frame, EncodePNG written to path; false + error log on failure
//   renderer.RequestScreenshot(path)     saved at this frame's end (or the next frame's when outside one)
//   renderer.ReadPixel(x, y)             last frame pixel, screen pixels with (0, 0) at the bottom left
//   renderer.ReadScreen()                the whole last frame, RGBA rows top to bottom
//   renderer.SetWorldCamera(centre, orthographicSize)   world view of SpriteRenderers (0,0), 5
//   renderer.Resize(w, h)                the window (or offscreen surface) size in pixels
//   renderer.stats()                     frames drawn, text layouts made, glyph runs rasterised
//   renderer.FontSizeUsed(text)          text units of its last layout (the fitted size under best
//                                        fit); 0 when it has not been laid out
//   engine::EncodePNG(image)             PNG bytes of an image (empty on failure)
//   engine::ScreenCapture::CaptureScreenshot(path)      RequestScreenshot on the current renderer
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/screen_size.h"

namespace engine {

class Runtime;
class Text;

struct RendererOptions {
  bool headless = true;
  int width = kDefaultScreenWidth;   // window or surface size in pixels
  int height = kDefaultScreenHeight;
  std::string title = "Kestrel";
  bool resizable = true;
  bool vsync = false;
  float letterboxAspect = 0.0f;      // window only: game screen width / height, 0 = whole window
  Color clearColor = Color::black(); // behind everything and in the letterbox bars
};

struct Pixel {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;
  bool operator==(const Pixel&) const = default;
};

struct RenderStats {
  long framesDrawn = 0;
  long textLayouts = 0;         // texts laid out again (text, size or rect changed)
  long glyphRunsRasterised = 0; // glyph runs turned into textures
};

struct ImageRGBA {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4, top row first
};

class Renderer {
 public:
  Renderer(Runtime& runtime, RendererOptions options = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  static Renderer* Current();

  bool ok() const;
  bool headless() const { return options_.headless; }
  const RendererOptions& options() const { return options_; }

  void DrawFrame();
  bool SavePNG(const std::string& path);
  void RequestScreenshot(const std::string& path);
  Pixel ReadPixel(int x, int y);
  ImageRGBA ReadScreen();

  void SetWorldCamera(Vec2 centre, float orthographicSize);
  const RenderStats& stats() const;
  int FontSizeUsed(const Text& text) const;
  void Resize(int width, int height);

  // Game screen rectangle inside the window (top-left origin window pixels); for the platform.
  struct Viewport { int x = 0; int y = 0; int w = 0; int h = 0; };
  Viewport viewport() const;
  std::uint32_t windowId() const;  // 0 headless

  class Impl;

 private:
  Runtime& runtime_;
  RendererOptions options_;
  std::unique_ptr<Impl> impl_;
  int drawHook_ = 0;
  int endHook_ = 0;
};

std::vector<std::uint8_t> EncodePNG(const ImageRGBA& image);

namespace ScreenCapture {
void CaptureScreenshot(const std::string& path);
}  // namespace ScreenCapture

}  // namespace engine
