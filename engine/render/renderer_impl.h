// engine/render/renderer_impl: the SDL state behind engine::Renderer. Internal.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/fonts.h"
#include "engine/render/renderer.h"
#include "engine/render/textures.h"

namespace engine {

class Canvas;
class Image;
class Text;
class SpriteRenderer;

class Renderer::Impl {
 public:
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  SDL_Surface* surface = nullptr;  // headless frame
  SDL_Texture* target = nullptr;   // window frame, presented letterboxed
  bool videoInit = false;
  Viewport viewport;               // game screen inside the window
  int frame = 0;
  bool stale = true;               // the surface does not show the latest frame (headless)
  RenderStats stats;
  Vec2 cameraCentre{0.0f, 0.0f};
  float cameraSize = 5.0f;
  std::vector<std::string> screenshots;
  std::unique_ptr<render_detail::FontLibrary> fonts;
  std::unique_ptr<render_detail::GlyphRunCache> glyphs;
  std::unique_ptr<render_detail::SpriteTextures> textures;

  struct CachedLayout {
    std::string key;
    std::vector<render_detail::LaidLine> lines;
    int fontSize = 0;  // text units the lines were laid out at (the fitted size under best fit)
    int lastFrame = 0;
  };
  std::unordered_map<const Text*, CachedLayout> layouts;

  ~Impl();
  bool CreateHeadless(int w, int h);
  bool CreateWindow(const RendererOptions& options);
  void DestroyDevice();
  void UpdateViewport(int windowW, int windowH, float aspect);
  void MakeCaches();

  // Drawing (draw.cpp).
  void RefreshRootCanvases();
  void DrawScene(const Color& clear);
  void DrawCanvas(Canvas& canvas);
  void DrawImage(Image& image, Canvas& canvas);
  void DrawText(Text& text, Canvas& canvas);
  void DrawSpriteRenderer(SpriteRenderer& sr);
  int screenW() const;
  int screenH() const;
};

}  // namespace engine
