// engine/render/renderer: draws the frame, in a window or offscreen, on one SDL_Renderer path.
//
// The frame: world-space SpriteRenderers (below), then every active root Canvas by sortOrder
// (images: sprite or colour, tint, fill; texts: SDL2_ttf, each text one texture kept while it
// is unchanged and shared by the texts that show the same). The game screen is
// Runtime::SetScreenSize's size: the offscreen surface when headless, the window (or its
// letterboxed area, see letterboxAspect) otherwise. Installs a Phase::Draw hook and a
// Phase::EndOfFrame hook (screenshots requested during the frame, then present).
//
// How a frame is drawn: the scene is written as a list of fills, copies and triangles
// (draw_list.h); what lies under opaque rectangles drawn later is left out, and only the
// screen rectangles where the list differs from the frame on screen are drawn again. A window
// shows its frame through SDL's software renderer on the window's own framebuffer when no GPU
// can be opened or the GL driver reports a software rasteriser (IsSoftwareRasteriser), and
// only the changed rectangles go to the screen; otherwise an accelerated renderer draws into
// a texture that is presented when it changed. SDL_RENDER_DRIVER chooses the driver outright.
//
// When a frame is drawn: a window draws every frame. Headless draws a frame only when something
// reads it: a screenshot requested before the Draw phase is drawn there, as the frame stands;
// one requested later in the frame (an EndOfFrame routine) draws the objects as they stand at
// the frame's end; a pixel read (ReadPixel, ReadScreen, SavePNG) of a frame that was not drawn
// draws the objects as they stand at the read. drawEveryFrame (or SetDrawEveryFrame) makes
// headless draw every frame, as a window does. The Draw hook refreshes the root canvases'
// rectangles every frame, drawn or not, so the game sees the same state either way.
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
//   renderer.SetDrawEveryFrame(b)        headless: draw every frame instead of only when read
//   renderer.stats()                     frames drawn, text layouts and textures made, pixels the
//                                        last drawn frame drew again
//   renderer.Expose()                    the window must be shown again (uncovered)
//   renderer.Invalidate(texturesLost)    the frame's pixels (and the textures) were lost
//   renderer.FontSizeUsed(text)          text units of its last layout (the fitted size under best
//                                        fit; draws a frame that was not drawn); 0 when not laid out
//   engine::EncodePNG(image)             PNG bytes of an image (empty on failure; png.h)
//   engine::IsSoftwareRasteriser(name)   the GL renderer string names a CPU rasteriser ("llvmpipe ...")
//   engine::ScreenCapture::CaptureScreenshot(path)      RequestScreenshot on the current renderer
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/screen_size.h"
#include "engine/render/png.h"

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
  bool drawEveryFrame = false;       // headless: draw every frame, not only those that are read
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
  long textsRasterised = 0;     // texts turned into textures
  long pixelsRedrawn = 0;       // screen pixels the last drawn frame drew again (what changed)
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
  void SetDrawEveryFrame(bool on) { options_.drawEveryFrame = on; }
  bool SavePNG(const std::string& path);
  void RequestScreenshot(const std::string& path);
  Pixel ReadPixel(int x, int y);
  ImageRGBA ReadScreen();

  void SetWorldCamera(Vec2 centre, float orthographicSize);
  const RenderStats& stats() const;
  int FontSizeUsed(const Text& text);
  void Resize(int width, int height);
  void Expose();
  void Invalidate(bool texturesLost);

  // Game screen rectangle inside the window (top-left origin window pixels); for the platform.
  struct Viewport { int x = 0; int y = 0; int w = 0; int h = 0; };
  Viewport viewport() const;
  std::uint32_t windowId() const;  // 0 headless

  class Impl;

 private:
  void OnDrawPhase();
  void OnEndOfFrame();
  void DrawIfStale();  // a frame that was not drawn is drawn before its pixels are read

  Runtime& runtime_;
  RendererOptions options_;
  std::unique_ptr<Impl> impl_;
  int drawHook_ = 0;
  int endHook_ = 0;
};

bool IsSoftwareRasteriser(const std::string& glRenderer);

namespace ScreenCapture {
void CaptureScreenshot(const std::string& path);
}  // namespace ScreenCapture

}  // namespace engine
