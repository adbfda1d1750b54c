// engine/ui/mesh_graphic: a Graphic that hands the renderer its own quads (particles, trails).
//
// The renderer draws a MeshGraphic where it draws any Graphic of the canvas (same order:
// parents before children, siblings in order), with one batched triangle call per graphic.
//
//   class Dots : public engine::MeshGraphic {
//     void PopulateMesh(const Canvas& canvas, QuadMesh& mesh) const override { mesh.AddQuad(...); }
//   };
//   PopulateMesh(canvas, mesh)     appends quads in root-canvas units; called only when a frame is
//                                  drawn, with an empty mesh the renderer reuses (no allocation
//                                  once it has grown to the largest graphic)
//   texture                        sprite sampled by every quad (uv 0..1, v down), nullptr = colour
//   blend                          Alpha (default) or Additive
//   color() / SetColor(c)          tints every quad (Graphic); a fade tween fades the whole mesh
//   raycastTarget                  false by default: meshes do not catch the pointer
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

class Canvas;

struct QuadVertex {
  Vec2 position;  // root-canvas units
  Color color;
  Vec2 uv;        // texture coordinates, (0, 0) at the top left
};

// Quads of four vertices each: bottom-left, bottom-right, top-right, top-left.
class QuadMesh {
 public:
  void Clear() { vertices_.clear(); }
  void Reserve(std::size_t quads) { vertices_.reserve(quads * 4); }
  // A quad showing the whole texture.
  void AddQuad(Vec2 bottomLeft, Vec2 bottomRight, Vec2 topRight, Vec2 topLeft, const Color& color) {
    vertices_.push_back({bottomLeft, color, {0.0f, 1.0f}});
    vertices_.push_back({bottomRight, color, {1.0f, 1.0f}});
    vertices_.push_back({topRight, color, {1.0f, 0.0f}});
    vertices_.push_back({topLeft, color, {0.0f, 0.0f}});
  }
  std::span<const QuadVertex> vertices() const { return vertices_; }
  std::size_t quadCount() const { return vertices_.size() / 4; }
  std::size_t capacity() const { return vertices_.capacity() / 4; }

 private:
  std::vector<QuadVertex> vertices_;
};

enum class MeshBlend { Alpha, Additive };

class MeshGraphic : public Graphic {
 public:
  std::shared_ptr<Sprite> texture;  // nullptr: plain coloured quads
  MeshBlend blend = MeshBlend::Alpha;

  MeshGraphic() : Graphic(Kind::Mesh) { raycastTarget = false; }

  virtual void PopulateMesh(const Canvas& canvas, QuadMesh& mesh) const = 0;
};

}  // namespace engine
