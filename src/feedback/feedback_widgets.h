// Small self-running feedback components of the shooter's scene.
//
// ScaleTweener   whenever its object becomes active: scale (1,1,1), then to MaxScale and back
//                in `time` seconds each way, without end; its tweens stop when it deactivates
// ScreenAdapt    once at start: when m_Parent's height is above 1140 units, m_Mine is scaled to
//                1136 / that height in all axes
// TextSpacing    extra horizontal space per letter (_textSpacing, text units): letter k moves
//                right by _textSpacing * k. ModifyMesh works on a text's triangle stream (6
//                vertices a letter) and writes back to its quad mesh (4 a letter); on the engine's
//                texts the component sets their letterSpacing, which lays them out the same way
// FpsDisplay     every updateInterval seconds of real time: "FPS：" and the whole frames per
//                second counted since the last update
// BezierUtils    curve points (cubic and quadratic Bezier, a list along a curve, Archimedes'
//                curve, Archimedean and logarithmic spirals)
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

class ScaleTweener : public engine::Behaviour<ScaleTweener> {
 public:
  float MaxScale = 1.2f;
  float time = 0.5f;

  void OnEnable() override;
  void OnDisable() override;
};

class ScreenAdapt : public engine::Behaviour<ScreenAdapt> {
 public:
  static constexpr float kDesignHeight = 1136.0f;  // the height the layout was made for
  static constexpr float kTallerThan = 1140.0f;    // parents taller than this shrink m_Mine

  engine::GameObject* m_Parent = nullptr;
  engine::GameObject* m_Mine = nullptr;

  void Start() override;
};

class TextSpacing : public engine::Behaviour<TextSpacing> {
 public:
  float _textSpacing = 0.0f;

  // stream: 6 vertices a letter; quads: 4 a letter; indexCount: the text's index count.
  void ModifyMesh(std::vector<engine::Vec3>& stream, std::vector<engine::Vec3>& quads, int indexCount) const;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float restore_ = 0.0f;  // the text's own spacing
};

class FpsDisplay : public engine::Behaviour<FpsDisplay> {
 public:
  float updateInterval = 0.5f;
  engine::Text* text = nullptr;
  double lastInterval = 0.0;
  int frames = 0;
  float fps = 0.0f;

  void Start() override;
  void Update() override;
  // One frame at real time `now`, as Update counts it.
  void Count(double now);
};

class BezierUtils {
 public:
  static engine::Vec3 CalculateCubicBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2,
                                                engine::Vec3 p3);
  static engine::Vec3 CalculateCubicBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2);
  static std::vector<engine::Vec3> GetBeizerList(engine::Vec3 start, engine::Vec3 control, engine::Vec3 end,
                                                 int segmentNum);
  static std::vector<engine::Vec3> ArchimedesCurve(engine::Vec3 center, int num, float radius);
  static std::vector<engine::Vec3> GenerateArchimedeanSpirals(int points, engine::Vec3 centre, float circles, float a,
                                                             float b);
  static std::vector<engine::Vec3> GenerateLogarithmicSpirals(int points, engine::Vec3 centre, float circles, float a,
                                                             float b);
};
