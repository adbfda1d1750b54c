// ScoreHitManager: floating score texts; ScoreTweener: one floating text.
//
//   ScoreHitManager::ShowScore(score, pos)  copy of m_ScoreHit under the manager, active, then
//                                           ScoreTweener::Show(score, pos)
//   ScoreTweener::Show(score, pos)          text "+score"; copy at pos + (0, 280, 0), unit scale;
//                                           the text part moves by m_Offset in m_time, then the
//                                           copy is destroyed
//   BuildScoreHitTemplate()                 a default template (a text object with a ScoreTweener)
#pragma once

#include <memory>

#include "core/mono_singleton.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

class ScoreTweener final : public engine::Behaviour<ScoreTweener> {
 public:
  static constexpr float kRise = 280.0f;  // the text starts this far above pos

  engine::Text* m_Score = nullptr;        // the text (found below when unset)
  float m_time = 1.0f;                    // seconds of the float
  engine::Vec3 m_Offset;                  // how far the text floats

  void Awake() override;
  void RemapReferences(const engine::CloneMap& map) override;
  void Show(int score, engine::Vec3 pos);
};

class ScoreHitManager : public Toolkit::MonoSingleton<ScoreHitManager> {
 public:
  std::shared_ptr<engine::GameObject> m_ScoreHit;  // ScoreTweener template (scene)

  void ShowScore(int score, engine::Vec3 pos);
};

std::shared_ptr<engine::GameObject> BuildScoreHitTemplate();
