/*
 * Sets up SDL drawing for the game, falls back from an accelerated window to a software one to an
 * offscreen surface, and hands finished frames to the screen, to PNG files or to pixel reads. The
 * constructor picks the backend and hooks into the runtime; from then on the draw hook either
 * draws the frame or marks it stale, and the end-of-frame hook saves the requested screenshots and
 * then presents. Reads draw a stale frame first. The device state lives in Impl, where textures
 * must go before the SDL renderer that made them, and the renderer before its surface or window.
 */
#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/render/renderer_impl.h"
#include "engine/render/sdl_util.h"

namespace engine {
namespace {

// The renderer constructed last. The destructor clears it only when it still points at the one
// being destroyed, so destroying an older renderer leaves the newer one current.
Renderer* g_current = nullptr;

// Words in a GL renderer string that name a driver rasterising on the CPU.
constexpr std::array<const char*, 6> kSoftwareRasterisers = {"llvmpipe", "softpipe", "swrast",
                                                             "software", "swiftshader", "lavapipe"};
constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

// Keeps SDL_ttf initialised while a renderer exists.
void InitLibraries() {
  // SDL_ttf counts its initialisations, so this call pairs with the TTF_Quit in the destructor. A
  // failure is logged and construction goes on.
  if (TTF_Init() != 0) Log::Error(std::string("TTF_Init failed: ") + TTF_GetError());
}

// Whether this process can open a GPU: a DRM render or card node, or NVIDIA's control device.
// Without one, every GL driver there is rasterises on the CPU.
bool GpuDeviceAccessible() {
  // With the error code, a missing /dev/dri gives an empty loop instead of an exception, and the
  // NVIDIA check below still runs.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = entry.path().filename().string();
    // rfind at position 0 is a prefix test, so "renderD128" and "card0" both count. A node that
    // exists but that this user may not read and write does not.
    if ((name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) &&
        ::access(entry.path().c_str(), R_OK | W_OK) == 0)
      return true;
  }
  return ::access("/dev/nvidiactl", R_OK | W_OK) == 0;
}

// The GL renderer string of an accelerated SDL renderer ("" when it is not GL).
std::string GlRendererName(SDL_Renderer* sdl) {
  SDL_RendererInfo info{};
  // The prefix covers SDL's "opengl" as well as its "opengles2" driver.
  if (SDL_GetRendererInfo(sdl, &info) != 0 || !info.name || std::string(info.name).rfind("opengl", 0) != 0) return "";
  using GetString = const unsigned char* (*)(unsigned);
  // glGetString answers for the current GL context, so this must run while the renderer that was
  // just created is still alive.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

std::string Lower(std::string s) {
  // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
  // bytes; hence the cast to unsigned char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// A substring match without regard to case: "Mesa LLVMpipe" becomes "mesa llvmpipe" and matches
// "llvmpipe". The words in the list must therefore stay lower case.
bool IsSoftwareRasteriser(const std::string& glRenderer) {
  const std::string name = Lower(glRenderer);
  for (const char* word : kSoftwareRasterisers)
    if (name.find(word) != std::string::npos) return true;
  return false;
}

Renderer::Impl::~Impl() {
  DestroyDevice();
  fonts.reset();
}

// Texts and sprite textures are bound to the current SDL renderer, so they are made anew whenever
// it changes or loses its textures. The fonts do not depend on it and are kept. The text states
// point into the old text pictures and must be emptied with them.
void Renderer::Impl::MakeCaches() {
  if (!fonts) fonts = std::make_unique<render_detail::FontLibrary>();
  texts = std::make_unique<render_detail::TextPictures>(sdl);
  textures = std::make_unique<render_detail::SpriteTextures>(sdl);
  scaled.Clear();
  textStates.clear();
  Invalidate();
}

// Drops the backdrop along with the frame, and zeroes the stable prefix so that a new backdrop has
// to be earned by unchanged frames again. It does not set stale: an offscreen frame is not drawn
// again on this account alone.
void Renderer::Impl::Invalidate() {
  shownValid = false;
  backdropCount = 0;
  lastStablePrefix = 0;
  presentAll = true;
}

// The text states go first because they hold plain pointers to pictures owned by texts. The fonts
// stay, so a new SDL renderer can use them again.
void Renderer::Impl::ReleaseTextures() {
  textStates.clear();
  texts.reset();
  textures.reset();
  scaled.Clear();
  building.Clear();
  shown.Clear();
}

// Releases in order of dependence: textures, the renderer, the surface it draws into, then the
// window. Each pointer is nulled, so this also works on a device that was only partly created or
// was already destroyed.
void Renderer::Impl::DestroyDevice() {
  ReleaseTextures();
  Invalidate();
  if (target) SDL_DestroyTexture(target);
  target = nullptr;
  if (sdl) SDL_DestroyRenderer(sdl);
  sdl = nullptr;
  // Only the offscreen surface is freed here. A window's surface belongs to SDL and goes with the
  // window.
  if (surface && backend == Backend::Offscreen) SDL_FreeSurface(surface);
  surface = nullptr;
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
}

// Sizes below 1 are raised to 1, and the viewport is taken from the surface so that it shows the
// size really made. On failure sdl stays null, which ok() reports and DrawFrame checks.
bool Renderer::Impl::CreateHeadless(int w, int h) {
  backend = Backend::Offscreen;
  surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, render_detail::kFramePixelFormat);
  if (!surface) {
    Log::Error(std::string("Offscreen surface failed: ") + SDL_GetError());
    return false;
  }
  sdl = SDL_CreateSoftwareRenderer(surface);
  if (!sdl) {
    Log::Error(std::string("Software renderer failed: ") + SDL_GetError());
    return false;
  }
  viewport = {0, 0, surface->w, surface->h};
  MakeCaches();
  return true;
}

// Fits the game screen into the window, centred, with bars on the sides or above and below. An
// aspect of 0 or less uses the whole window.
void Renderer::Impl::UpdateViewport(int windowW, int windowH, float aspect) {
  viewport = {0, 0, std::max(1, windowW), std::max(1, windowH)};
  if (aspect > 0.0f) {
    float windowAspect = static_cast<float>(viewport.w) / static_cast<float>(viewport.h);
    // A 1000x500 window (aspect 2) with aspect 1.5 gives w = 750 and x = 125. An 800x800 window
    // with aspect 1.6 takes the other branch: h = 500 and y = 150.
    if (windowAspect > aspect) {
      int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(viewport.h) * aspect)));
      viewport.x = (viewport.w - w) / 2;
      viewport.w = w;
    } else {
      int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(viewport.w) / aspect)));
      viewport.y = (viewport.h - h) / 2;
      viewport.h = h;
    }
  }
  Invalidate();
  if (backend != Backend::WindowTexture) return;
  if (target) SDL_DestroyTexture(target);
  // The texture has exactly the viewport's size, so presenting copies it without scaling. It
  // starts without a frame, which is why the state was invalidated above. CreateWindow looks for a
  // null target and falls back.
  target = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, viewport.w, viewport.h);
  if (!target) Log::Warning(std::string("Frame texture failed: ") + SDL_GetError());
}

// Runs at start-up and again on every resize, because a software renderer stays tied to the one
// surface it was made for. After a failure sdl is null and nothing draws, but the backend is kept,
// so the next resize tries again.
bool Renderer::Impl::CreateWindowSurfaceRenderer() {
  // The X11 (or Wayland) framebuffer itself, not one that SDL would back with a GL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  backend = Backend::WindowSurface;
  // The textures go before the renderer that owns them.
  ReleaseTextures();
  // This may be the earlier software renderer, or an accelerated one for which CreateWindow got no
  // frame texture.
  if (sdl) SDL_DestroyRenderer(sdl);
  sdl = nullptr;
  surface = SDL_GetWindowSurface(window);
  if (surface) sdl = SDL_CreateSoftwareRenderer(surface);
  if (!sdl) {
    Log::Warning(std::string("Cannot draw into the window (") + SDL_GetError() + ")");
    surface = nullptr;
    return false;
  }
  UpdateViewport(surface->w, surface->h, letterboxAspect);
  MakeCaches();
  return true;
}

// On false the caller must run DestroyDevice before going offscreen, as parts of the device may
// still be there.
bool Renderer::Impl::CreateWindow(const RendererOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Warning(std::string("No video device (") + SDL_GetError() + "); drawing offscreen");
    return false;
  }
  // Set as soon as the subsystem is up, so the destructor shuts it down even when drawing ends up
  // offscreen.
  videoInit = true;
  letterboxAspect = options.letterboxAspect;
  const Uint32 flags = SDL_WINDOW_SHOWN | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
  auto openWindow = [&] {
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                              options.height, flags);
    if (!window) Log::Warning(std::string("Cannot open a window (") + SDL_GetError() + "); drawing offscreen");
    return window != nullptr;
  };
  if (!openWindow()) return false;

  // An accelerated renderer where a GPU can do the work. A driver named in SDL_RENDER_DRIVER
  // is taken as it is; otherwise one that reports a software rasteriser (Mesa's llvmpipe under
  // Xvfb, say) is dropped: SDL's own software renderer into the window's framebuffer draws
  // only what changed and needs no GL at all.
  const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool chosen = named && *named;
  // A named driver skips the GPU check: "opengl" is tried even without a device node, while
  // "software" goes straight to the window's own surface.
  const bool tryAccelerated = chosen ? std::string(named) != "software" : GpuDeviceAccessible();
  if (tryAccelerated) {
    const Uint32 rflags =
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    sdl = SDL_CreateRenderer(window, -1, rflags);
    const std::string gl = sdl ? GlRendererName(sdl) : "";
    if (sdl && !chosen && IsSoftwareRasteriser(gl)) {
      Log::Info("Renderer: the GL driver \"" + gl + "\" rasterises in software; drawing into the window's own surface");
      SDL_DestroyRenderer(sdl);
      sdl = nullptr;
      // A window that had GL is made again without it.
      SDL_DestroyWindow(window);
      window = nullptr;
      if (!openWindow()) return false;
    }
  }
  if (sdl) {
    backend = Backend::WindowTexture;
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(sdl, &w, &h);
    UpdateViewport(w, h, letterboxAspect);
    // Here sdl is still set. Control falls through to CreateWindowSurfaceRenderer, which destroys
    // it before taking the window's surface.
    if (!target) {
      Log::Warning("Renderer: no frame texture; drawing into the window's own surface");
    } else {
      MakeCaches();
      return true;
    }
  }
  if (CreateWindowSurfaceRenderer()) return true;
  Log::Warning("Cannot create a window renderer; drawing offscreen");
  SDL_DestroyWindow(window);
  window = nullptr;
  return false;
}

void Renderer::Impl::Present() {
  if (!window || !sdl) return;
  if (backend == Backend::WindowSurface) {
    // The full update also sends the letterbox bars, which lie outside the game screen and so
    // outside the changed rectangles.
    if (presentAll) {
      SDL_UpdateWindowSurface(window);
    } else if (!unpresented.empty()) {
      // The rectangles are in game screen pixels and SDL wants window pixels. They are shifted in
      // place, which is fine only because the list is cleared below.
      for (SDL_Rect& r : unpresented) {
        r.x += viewport.x;
        r.y += viewport.y;
      }
      SDL_UpdateWindowSurfaceRects(window, unpresented.data(), static_cast<int>(unpresented.size()));
    }
  } else if (presentAll || !unpresented.empty()) {
    // The frame texture inside the letterbox.
    SDL_SetRenderTarget(sdl, nullptr);
    const SDL_Color c{static_cast<Uint8>(clearColor.r * 255), static_cast<Uint8>(clearColor.g * 255),
                      static_cast<Uint8>(clearColor.b * 255), 255};
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, 255);
    // What the back buffer holds after a present is undefined, so the bars are cleared and the
    // whole frame copied each time, however little changed.
    SDL_RenderClear(sdl);
    const SDL_Rect dst{viewport.x, viewport.y, viewport.w, viewport.h};
    SDL_RenderCopy(sdl, target, nullptr, &dst);
    SDL_RenderPresent(sdl);
  }
  unpresented.clear();
  presentAll = false;
}

// Gives rows top to bottom, 4 bytes a pixel without padding, covering the viewport without the
// bars. On failure the image keeps its size but its contents cannot be relied on.
bool Renderer::Impl::ReadRGBA(ImageRGBA& image) {
  image.width = viewport.w;
  image.height = viewport.h;
  image.rgba.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u, 0);
  const int pitch = image.width * 4;
  if (surface) {
    // The frame is in the surface (the viewport's part of the window's).
    const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels) +
                         static_cast<std::ptrdiff_t>(viewport.y) * surface->pitch +
                         static_cast<std::ptrdiff_t>(viewport.x) * surface->format->BytesPerPixel;
    if (SDL_ConvertPixels(image.width, image.height, surface->format->format, pixels, surface->pitch,
                          SDL_PIXELFORMAT_RGBA32, image.rgba.data(), pitch) == 0)
      return true;
  } else {
    // Reading takes from the current render target, so the frame texture is bound for the read and
    // the previous target put back whether or not it worked.
    SDL_Texture* previous = SDL_GetRenderTarget(sdl);
    if (target) SDL_SetRenderTarget(sdl, target);
    const bool ok = SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), pitch) == 0;
    SDL_SetRenderTarget(sdl, previous);
    if (ok) return true;
  }
  Log::Error(std::string("Reading the frame failed: ") + SDL_GetError());
  return false;
}

Renderer::Renderer(Runtime& runtime, RendererOptions options)
    : runtime_(runtime), options_(std::move(options)), impl_(std::make_unique<Impl>()) {
  InitLibraries();
  // SDL reads this hint when a texture is created, so it has to be set before any is made.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  impl_->clearColor = options_.clearColor;
  // After a failed window the option itself is switched, so headless() tells the truth and frames
  // are drawn only on demand.
  if (!options_.headless && !impl_->CreateWindow(options_)) {
    impl_->DestroyDevice();
    options_.headless = true;
  }
  if (options_.headless) impl_->CreateHeadless(options_.width, options_.height);
  // The runtime gets the viewport's size, not the requested one: a letterboxed or resized window
  // can differ.
  runtime_.SetScreenSize(impl_->viewport.w, impl_->viewport.h);
  drawHook_ = runtime_.AddHook(Phase::Draw, [this] { OnDrawPhase(); }, 0);
  endHook_ = runtime_.AddHook(Phase::EndOfFrame, [this] { OnEndOfFrame(); }, 1000);
  g_current = this;
}

// The hooks capture this and go first. Impl is destroyed while SDL video and SDL_ttf are still
// running, since what it holds needs them for its release.
Renderer::~Renderer() {
  runtime_.RemoveHook(drawHook_);
  runtime_.RemoveHook(endHook_);
  bool video = impl_->videoInit;
  impl_.reset();
  if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  TTF_Quit();
  if (g_current == this) g_current = nullptr;
}

void Renderer::OnDrawPhase() {
  impl_->RefreshRootCanvases();
  if (!options_.headless || options_.drawEveryFrame || !impl_->screenshots.empty()) {
    DrawFrame();
  } else {
    // The first read after this draws the frame and clears the mark; later reads share it until
    // the next Draw phase.
    impl_->stale = true;
  }
}

void Renderer::OnEndOfFrame() {
  if (!impl_->screenshots.empty()) {
    std::vector<std::string> shots;
    // Taking the list out first means a request added while saving stays queued for a later frame
    // and does not disturb the loop.
    shots.swap(impl_->screenshots);
    for (const std::string& path : shots) SavePNG(path);
  }
  impl_->Present();
}

void Renderer::DrawIfStale() {
  if (impl_->stale) DrawFrame();
}

Renderer* Renderer::Current() { return g_current; }

bool Renderer::ok() const { return impl_->sdl != nullptr; }

const RenderStats& Renderer::stats() const { return impl_->stats; }

int Renderer::FontSizeUsed(const Text& text) {
  DrawIfStale();
  auto it = impl_->textStates.find(&text);
  return it == impl_->textStates.end() || !it->second.picture ? 0 : it->second.picture->fontSize;
}

Renderer::Viewport Renderer::viewport() const { return impl_->viewport; }

std::uint32_t Renderer::windowId() const { return impl_->window ? SDL_GetWindowID(impl_->window) : 0; }

void Renderer::SetWorldCamera(Vec2 centre, float orthographicSize) {
  impl_->cameraCentre = centre;
  // A size of zero or less falls back to the default of 5.
  impl_->cameraSize = orthographicSize > 0.0f ? orthographicSize : 5.0f;
}

void Renderer::DrawFrame() {
  if (!impl_->sdl) return;
  impl_->DrawScene();
  impl_->stale = false;
}

// Sizes of zero or less are ignored and the old device stays.
void Renderer::Resize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  switch (impl_->backend) {
    case Impl::Backend::WindowTexture: {
      int w = 0;
      int h = 0;
      SDL_GetRendererOutputSize(impl_->sdl, &w, &h);
      // SDL's output size wins over the arguments, as on high-density displays it differs from the
      // window size. The SDL renderer is unchanged, so its text and sprite textures stay valid.
      impl_->UpdateViewport(w > 0 ? w : width, h > 0 ? h : height, options_.letterboxAspect);
      break;
    }
    case Impl::Backend::WindowSurface:
      // The window's surface is made anew at its new size, and the renderer on it.
      impl_->CreateWindowSurfaceRenderer();
      break;
    case Impl::Backend::Offscreen:
      impl_->DestroyDevice();
      impl_->CreateHeadless(width, height);
      break;
  }
  impl_->stale = true;
  runtime_.SetScreenSize(impl_->viewport.w, impl_->viewport.h);
}

// The pixels are still good, so the next Present sends them again without anything being redrawn.
void Renderer::Expose() { impl_->presentAll = true; }

// With the textures lost, the caches are rebuilt and UpdateViewport makes a new frame texture;
// otherwise only the next frame is drawn whole.
void Renderer::Invalidate(bool texturesLost) {
  if (!impl_->sdl) return;
  if (texturesLost) {
    impl_->MakeCaches();
    if (impl_->backend == Impl::Backend::WindowTexture) {
      int w = 0;
      int h = 0;
      SDL_GetRendererOutputSize(impl_->sdl, &w, &h);
      impl_->UpdateViewport(w, h, options_.letterboxAspect);
    }
  }
  impl_->Invalidate();
}

void Renderer::RequestScreenshot(const std::string& path) { impl_->screenshots.push_back(path); }

ImageRGBA Renderer::ReadScreen() {
  ImageRGBA image;
  if (!impl_->sdl) return image;
  DrawIfStale();
  // A failed read may have written part of the image, so it is zeroed again. The caller then gets
  // a blank picture of the right size; without an SDL renderer it gets an empty one.
  if (!impl_->ReadRGBA(image)) std::fill(image.rgba.begin(), image.rgba.end(), 0);
  return image;
}

Pixel Renderer::ReadPixel(int x, int y) {
  const int w = impl_->viewport.w;
  const int h = impl_->viewport.h;
  if (!impl_->sdl || x < 0 || y < 0 || x >= w || y >= h) return {};
  DrawIfStale();
  // With h = 720, y = 0 is row 719 and y = 719 is row 0.
  const int row = h - 1 - y;  // bottom-left origin
  // The offscreen surface has 4 bytes a pixel and is all viewport, so one pixel is read in place;
  // the row offset uses the pitch because rows may be padded. A window's frame is converted whole
  // for a single pixel, so many reads are cheaper through one ReadScreen.
  if (impl_->backend == Impl::Backend::Offscreen) {
    const SDL_Surface* s = impl_->surface;
    const Uint32 value = *reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                          static_cast<std::ptrdiff_t>(row) * s->pitch +
                                                          static_cast<std::ptrdiff_t>(x) * 4);
    Pixel p;
    SDL_GetRGBA(value, s->format, &p.r, &p.g, &p.b, &p.a);
    return p;
  }
  ImageRGBA image = ReadScreen();
  const std::uint8_t* p = image.rgba.data() + (static_cast<std::ptrdiff_t>(row) * w + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

bool Renderer::SavePNG(const std::string& path) {
  ImageRGBA image = ReadScreen();
  if (image.rgba.empty()) {
    Log::Error("SavePNG: no frame to save to " + path);
    return false;
  }
  return WritePNGFile(path, image);
}

namespace ScreenCapture {
// This only queues the path. The file is written at the end of the frame, so it is not there yet
// when the call returns.
void CaptureScreenshot(const std::string& path) {
  if (Renderer* r = Renderer::Current()) r->RequestScreenshot(path);
  else Log::Error("CaptureScreenshot: no renderer; " + path + " not written");
}
}  // namespace ScreenCapture

}  // namespace engine
