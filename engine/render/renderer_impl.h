// engine/render/renderer_impl: the SDL state behind engine::Renderer. Internal.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/fonts.h"
#include "engine/render/renderer.h"
#include "engine/render/scaled_copies.h"
#include "engine/render/text_pictures.h"
#include "engine/render/textures.h"
#include "engine/ui/mesh_graphic.h"

namespace engine {

class Canvas;
class GameObject;
class Image;
class MeshGraphic;
class Text;
class SpriteRenderer;

class Renderer::Impl {
 public:
  // Where frames are drawn: an offscreen surface (headless); the window's own surface through
  // SDL's software renderer (no GPU, or one whose driver rasterises in software); a texture of
  // an accelerated renderer, copied into the window when presented.
  enum class Backend { Offscreen, WindowSurface, WindowTexture };

  Backend backend = Backend::Offscreen;
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  SDL_Surface* surface = nullptr;  // Offscreen: owned; WindowSurface: the window's (not owned)
  SDL_Texture* target = nullptr;   // WindowTexture: the frame, presented letterboxed
  bool videoInit = false;
  Viewport viewport;               // game screen inside the window
  float letterboxAspect = 0.0f;
  Color clearColor = Color::black();
  int frame = 0;
  bool stale = true;               // the surface does not show the latest frame (headless)
  RenderStats stats;
  Vec2 cameraCentre{0.0f, 0.0f};
  float cameraSize = 5.0f;
  std::vector<std::string> screenshots;
  std::unique_ptr<render_detail::FontLibrary> fonts;
  std::unique_ptr<render_detail::TextPictures> texts;
  std::unique_ptr<render_detail::SpriteTextures> textures;
  render_detail::ScaledCopies scaled;  // stretched pictures of a software frame

  // The picture each Text showed last, with what it was made from.
  struct TextState {
    render_detail::TextInputs inputs;
    render_detail::TextPicture* picture = nullptr;  // kept fresh while the text is drawn
    int lastFrame = 0;
  };
  std::unordered_map<const Text*, TextState> textStates;

  // Frames: the list being built, and the one whose pixels the target holds.
  render_detail::DrawList building;
  render_detail::DrawList shown;
  bool shownValid = false;            // false: the next frame is drawn whole
  std::vector<SDL_Rect> damage;       // of the frame drawn last, game screen pixels
  std::vector<SDL_Rect> unpresented;  // window: changed since the last present
  bool presentAll = true;             // window: push the whole window at the next present

  QuadMesh quadMesh;  // the quads of the mesh graphic being added, reused

  // The backdrop (software frames): the picture of the frame's leading commands (the board,
  // its bricks), kept while they stay as they were. A changed rectangle then starts from the
  // backdrop's pixels and only the later commands (effects, floating texts) are drawn over
  // them. Made once the same leading commands (at least kMinBackdropCommands) came two frames
  // in a row; dropped when one of them changes. The result equals the frame drawn whole: the
  // backdrop is those commands drawn alone over the whole screen, and blending is per pixel.
  static constexpr std::size_t kMinBackdropCommands = 8;
  render_detail::SurfacePtr backdrop;
  render_detail::DrawList backdropList;  // the commands it shows
  std::size_t backdropCount = 0;         // 0: none
  std::size_t lastStablePrefix = 0;      // leading commands the last frame shared with its own previous

  ~Impl();
  bool CreateHeadless(int w, int h);
  bool CreateWindow(const RendererOptions& options);
  bool CreateWindowSurfaceRenderer();
  void DestroyDevice();
  void ReleaseTextures();  // every texture and draw list made with the current SDL renderer
  void UpdateViewport(int windowW, int windowH, float aspect);
  void MakeCaches();
  void Invalidate();  // the target's pixels are unknown: the next frame draws whole
  void Present();
  bool ReadRGBA(ImageRGBA& image);

  // Drawing (draw.cpp).
  void RefreshRootCanvases();
  void DrawScene();
  void BuildFrame();
  void Paint();
  // Commands the backdrop shows this frame (0: none; a new backdrop sets the damage to the
  // whole screen).
  std::size_t KeepBackdrop(const render_detail::DrawList::Surface& into);
  void AddImage(Image& image, Canvas& canvas);
  void AddText(Text& text, Canvas& canvas);
  void AddMesh(MeshGraphic& graphic, Canvas& canvas);
  void AddSpriteRenderer(SpriteRenderer& sr);
  // A quad (corners bottom-left, bottom-right, top-right, top-left in screen pixels with their
  // texture coordinates): a fill or copy when upright, else triangles.
  // Additive quads take the copy path too when textured; untextured ones are triangles.
  void AddQuad(const render_detail::TextureRef& texture, const SDL_Vertex (&quad)[4], SDL_Color color,
               SDL_BlendMode blend = SDL_BLENDMODE_BLEND);
  const TextState& TextStateFor(Text& text, Canvas& canvas);
  int screenW() const;
  int screenH() const;

  // Scratch of the frame, kept for its capacity.
  std::vector<Canvas*> canvases;
  struct SortedSprite {
    int order = 0;
    std::size_t sequence = 0;
    SpriteRenderer* renderer = nullptr;
  };
  std::vector<SortedSprite> sprites;
  std::vector<Vec2> fillPolygon;
  std::vector<SDL_Vertex> fan;
  render_detail::TextInputs inputs;
};

}  // namespace engine
