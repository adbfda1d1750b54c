#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/render/renderer_impl.h"
#include "engine/render/sdl_util.h"

namespace engine {
namespace {

Renderer* g_current = nullptr;

// Keeps SDL_ttf and SDL_image initialised while a renderer exists.
void InitLibraries() {
  if (TTF_Init() != 0) Log::Error(std::string("TTF_Init failed: ") + TTF_GetError());
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) Log::Warning(std::string("IMG_Init(PNG) failed: ") + IMG_GetError());
}

}  // namespace

Renderer::Impl::~Impl() {
  DestroyDevice();
  fonts.reset();
}

void Renderer::Impl::MakeCaches() {
  if (!fonts) fonts = std::make_unique<render_detail::FontLibrary>();
  glyphs = std::make_unique<render_detail::GlyphRunCache>(sdl);
  textures = std::make_unique<render_detail::SpriteTextures>(sdl);
  layouts.clear();
}

void Renderer::Impl::DestroyDevice() {
  glyphs.reset();
  textures.reset();
  layouts.clear();
  if (target) SDL_DestroyTexture(target);
  target = nullptr;
  if (sdl) SDL_DestroyRenderer(sdl);
  sdl = nullptr;
  if (surface) SDL_FreeSurface(surface);
  surface = nullptr;
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
}

bool Renderer::Impl::CreateHeadless(int w, int h) {
  surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_RGBA32);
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

void Renderer::Impl::UpdateViewport(int windowW, int windowH, float aspect) {
  viewport = {0, 0, std::max(1, windowW), std::max(1, windowH)};
  if (aspect > 0.0f) {
    float windowAspect = static_cast<float>(viewport.w) / static_cast<float>(viewport.h);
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
  if (target) SDL_DestroyTexture(target);
  target = nullptr;
  if (sdl && SDL_RenderTargetSupported(sdl)) {
    target = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, viewport.w, viewport.h);
    if (!target) Log::Warning(std::string("Frame texture failed, drawing straight to the window: ") + SDL_GetError());
  }
}

bool Renderer::Impl::CreateWindow(const RendererOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Warning(std::string("No video device (") + SDL_GetError() + "); drawing offscreen");
    return false;
  }
  videoInit = true;
  Uint32 flags = SDL_WINDOW_SHOWN | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
  window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                            options.height, flags);
  if (!window) {
    Log::Warning(std::string("Cannot open a window (") + SDL_GetError() + "); drawing offscreen");
    return false;
  }
  Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  sdl = SDL_CreateRenderer(window, -1, rflags);
  if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!sdl) {
    Log::Warning(std::string("Cannot create a window renderer (") + SDL_GetError() + "); drawing offscreen");
    SDL_DestroyWindow(window);
    window = nullptr;
    return false;
  }
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(sdl, &w, &h);
  UpdateViewport(w, h, options.letterboxAspect);
  MakeCaches();
  return true;
}

Renderer::Renderer(Runtime& runtime, RendererOptions options)
    : runtime_(runtime), options_(std::move(options)), impl_(std::make_unique<Impl>()) {
  InitLibraries();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (!options_.headless && !impl_->CreateWindow(options_)) {
    impl_->DestroyDevice();
    options_.headless = true;
  }
  if (options_.headless) impl_->CreateHeadless(options_.width, options_.height);
  runtime_.SetScreenSize(impl_->viewport.w, impl_->viewport.h);
  drawHook_ = runtime_.AddHook(Phase::Draw, [this] { OnDrawPhase(); }, 0);
  endHook_ = runtime_.AddHook(Phase::EndOfFrame, [this] { OnEndOfFrame(); }, 1000);
  g_current = this;
}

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
    impl_->stale = true;
  }
}

void Renderer::OnEndOfFrame() {
  if (!impl_->screenshots.empty()) {
    std::vector<std::string> shots;
    shots.swap(impl_->screenshots);
    for (const std::string& path : shots) SavePNG(path);
  }
  if (impl_->window && impl_->sdl) {
    // Present the frame texture inside the letterbox.
    if (impl_->target) {
      SDL_SetRenderTarget(impl_->sdl, nullptr);
      SDL_Color c{static_cast<Uint8>(options_.clearColor.r * 255), static_cast<Uint8>(options_.clearColor.g * 255),
                  static_cast<Uint8>(options_.clearColor.b * 255), 255};
      SDL_SetRenderDrawColor(impl_->sdl, c.r, c.g, c.b, 255);
      SDL_RenderClear(impl_->sdl);
      SDL_Rect dst{impl_->viewport.x, impl_->viewport.y, impl_->viewport.w, impl_->viewport.h};
      SDL_RenderCopy(impl_->sdl, impl_->target, nullptr, &dst);
    }
    SDL_RenderPresent(impl_->sdl);
  }
}

void Renderer::DrawIfStale() {
  if (impl_->stale) DrawFrame();
}

Renderer* Renderer::Current() { return g_current; }

bool Renderer::ok() const { return impl_->sdl != nullptr; }

const RenderStats& Renderer::stats() const { return impl_->stats; }

int Renderer::FontSizeUsed(const Text& text) {
  DrawIfStale();
  auto it = impl_->layouts.find(&text);
  return it == impl_->layouts.end() ? 0 : it->second.fontSize;
}

Renderer::Viewport Renderer::viewport() const { return impl_->viewport; }

std::uint32_t Renderer::windowId() const { return impl_->window ? SDL_GetWindowID(impl_->window) : 0; }

void Renderer::SetWorldCamera(Vec2 centre, float orthographicSize) {
  impl_->cameraCentre = centre;
  impl_->cameraSize = orthographicSize > 0.0f ? orthographicSize : 5.0f;
}

void Renderer::DrawFrame() {
  if (!impl_->sdl) return;
  if (impl_->target) {
    SDL_SetRenderTarget(impl_->sdl, impl_->target);
  } else if (impl_->window) {
    SDL_Rect vp{impl_->viewport.x, impl_->viewport.y, impl_->viewport.w, impl_->viewport.h};
    SDL_RenderSetViewport(impl_->sdl, &vp);
  }
  impl_->DrawScene(options_.clearColor);
  impl_->stale = false;
}

void Renderer::Resize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  if (impl_->window) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(impl_->sdl, &w, &h);
    impl_->UpdateViewport(w > 0 ? w : width, h > 0 ? h : height, options_.letterboxAspect);
  } else {
    impl_->DestroyDevice();
    impl_->CreateHeadless(width, height);
    impl_->stale = true;
  }
  runtime_.SetScreenSize(impl_->viewport.w, impl_->viewport.h);
}

void Renderer::RequestScreenshot(const std::string& path) { impl_->screenshots.push_back(path); }

ImageRGBA Renderer::ReadScreen() {
  ImageRGBA image;
  if (!impl_->sdl) return image;
  DrawIfStale();
  image.width = impl_->viewport.w;
  image.height = impl_->viewport.h;
  image.rgba.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u, 0);
  if (impl_->surface) {
    // The offscreen surface is the frame.
    SDL_Surface* s = impl_->surface;
    for (int y = 0; y < image.height; ++y)
      std::copy_n(static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                  image.width * 4, image.rgba.data() + static_cast<std::ptrdiff_t>(y) * image.width * 4);
    return image;
  }
  SDL_Texture* previous = SDL_GetRenderTarget(impl_->sdl);
  if (impl_->target) SDL_SetRenderTarget(impl_->sdl, impl_->target);
  if (SDL_RenderReadPixels(impl_->sdl, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4) != 0)
    Log::Error(std::string("Reading the frame failed: ") + SDL_GetError());
  SDL_SetRenderTarget(impl_->sdl, previous);
  return image;
}

Pixel Renderer::ReadPixel(int x, int y) {
  int w = impl_->viewport.w;
  int h = impl_->viewport.h;
  if (!impl_->sdl || x < 0 || y < 0 || x >= w || y >= h) return {};
  DrawIfStale();
  int row = h - 1 - y;  // bottom-left origin
  if (impl_->surface) {
    const auto* p = static_cast<const std::uint8_t*>(impl_->surface->pixels) +
                    static_cast<std::ptrdiff_t>(row) * impl_->surface->pitch + static_cast<std::ptrdiff_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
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
  SDL_Surface* s = render_detail::WrapRGBA(image.rgba.data(), image.width, image.height);
  bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) Log::Error("SavePNG " + path + " failed: " + IMG_GetError());
  if (s) SDL_FreeSurface(s);
  return ok;
}

namespace {

// SDL_RWops that appends to a byte vector (PNG encoding into memory).
struct VectorWriter {
  std::vector<std::uint8_t>* out = nullptr;
  std::size_t pos = 0;
};

size_t WriteFn(SDL_RWops* ctx, const void* ptr, size_t size, size_t num) {
  auto* w = static_cast<VectorWriter*>(ctx->hidden.unknown.data1);
  std::size_t n = size * num;
  if (w->pos + n > w->out->size()) w->out->resize(w->pos + n);
  std::copy_n(static_cast<const std::uint8_t*>(ptr), n, w->out->data() + w->pos);
  w->pos += n;
  return num;
}

Sint64 SeekFn(SDL_RWops* ctx, Sint64 offset, int whence) {
  auto* w = static_cast<VectorWriter*>(ctx->hidden.unknown.data1);
  Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(w->pos)
                                                                  : static_cast<Sint64>(w->out->size());
  Sint64 p = base + offset;
  if (p < 0) return -1;
  w->pos = static_cast<std::size_t>(p);
  return p;
}

Sint64 SizeFn(SDL_RWops* ctx) {
  return static_cast<Sint64>(static_cast<VectorWriter*>(ctx->hidden.unknown.data1)->out->size());
}

size_t ReadFn(SDL_RWops*, void*, size_t, size_t) { return 0; }

int CloseFn(SDL_RWops* ctx) {
  SDL_FreeRW(ctx);
  return 0;
}

}  // namespace

std::vector<std::uint8_t> EncodePNG(const ImageRGBA& image) {
  std::vector<std::uint8_t> out;
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u) {
    Log::Error("EncodePNG: image data does not match its size");
    return out;
  }
  SDL_Surface* s = render_detail::WrapRGBA(image.rgba.data(), image.width, image.height);
  if (!s) return out;
  VectorWriter writer{&out, 0};
  SDL_RWops* rw = SDL_AllocRW();
  bool ok = false;
  if (rw) {
    rw->size = SizeFn;
    rw->seek = SeekFn;
    rw->read = ReadFn;
    rw->write = WriteFn;
    rw->close = CloseFn;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &writer;
    ok = IMG_SavePNG_RW(s, rw, 1) == 0;
  }
  SDL_FreeSurface(s);
  if (!ok) {
    Log::Error(std::string("EncodePNG failed: ") + IMG_GetError());
    out.clear();
  }
  return out;
}

namespace ScreenCapture {
void CaptureScreenshot(const std::string& path) {
  if (Renderer* r = Renderer::Current()) r->RequestScreenshot(path);
  else Log::Error("CaptureScreenshot: no renderer; " + path + " not written");
}
}  // namespace ScreenCapture

}  // namespace engine
