// ScoreHitManager: floating score texts; ScoreTweener: one floating text.
//
//   ScoreHitManager::ShowScore(score, pos)  copy of m_ScoreHit under the manager, active, then
//                                           ScoreTweener::Show(score, pos)
//   ScoreTweener::Show(score, pos)          text "+score" (and on its outline texts); copy at
//                                           pos + (0, 280, 0), unit scale; the text part (m_Part,
//                                           else the text's object) moves by m_Offset in m_time
//                                           and fades out in its last third, then the copy is
//                                           destroyed
//   BuildScoreHitTemplate()                 the template: a part with four dark outline texts under
//                                           the bright score text, so that "+N" reads over any brick
#pragma once

#include <memory>
#include <vector>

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
  engine::GameObject* m_Part = nullptr;   // the part that floats (m_Score's object when unset)
  std::vector<engine::Text*> m_Outlines;  // texts that show the same score around it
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
