// ScoreHitManager: floating score texts; ScoreTweener: one floating text.
//
//   ScoreHitManager::ShowScore(score, pos)  copy of m_ScoreHit under the manager, active, then
//                                           ScoreTweener::Show(score, pos, done); when it is done
//                                           the copy goes inactive and waits in the manager's pool
//                                           for the next score (copies are made only while all
//                                           are busy)
//   ScoreTweener::Show(score, pos, done)    text "+score", the text's colour and the part's place as
//                                           they were at Awake;
//                                           copy at pos + (0, 280, 0), unit scale; the text part
//                                           (m_Part, else the text's object) moves by m_Offset in
//                                           m_time and fades out in its last third, then done(copy)
//                                           runs (no done: the copy is destroyed)
//   BuildScoreHitTemplate()                 the template: a part with the bright score text in a dark
//                                           outline (the text's own), so that "+N" reads over any brick
#pragma once

#include <functional>
#include <memory>

#include "core/mono_singleton.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "feedback/copy_pool.h"

namespace engine {
class Text;
}

class ScoreTweener final : public engine::Behaviour<ScoreTweener> {
 public:
  static constexpr float kRise = 280.0f;  // the text starts this far above pos

  engine::Text* m_Score = nullptr;        // the text (found below when unset)
  engine::GameObject* m_Part = nullptr;   // the part that floats (m_Score's object when unset)
  float m_time = 1.0f;                    // seconds of the float
  engine::Vec3 m_Offset;                  // how far the text floats

  void Awake() override;
  void RemapReferences(const engine::CloneMap& map) override;
  void Show(int score, engine::Vec3 pos, std::function<void(engine::GameObject*)> done = nullptr);

 private:
  class Flight;
  // As at Awake: a pooled copy starts each float from here.
  engine::Vec3 partRest_;
  engine::Color scoreColour_;
};

class ScoreHitManager : public Toolkit::MonoSingleton<ScoreHitManager> {
 public:
  std::shared_ptr<engine::GameObject> m_ScoreHit;  // ScoreTweener template (scene)

  void ShowScore(int score, engine::Vec3 pos);

 private:
  struct ScoreParts {
    engine::Ref<ScoreTweener> tweener;  // found once per copy
  };
  CopyPool<ScoreParts> scores_;  // floats that ended, for the next ones
};

std::shared_ptr<engine::GameObject> BuildScoreHitTemplate();
