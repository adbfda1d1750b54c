// ScoreTracker: the score of classic 2048 with its stored best.
//
//   ScoreTracker::Instance               the one of the loaded scene (cleared when it goes)
//   ScoreTracker(scoreText, highScoreText, addScoreText)   the scene's texts, known at creation
//   Score() / SetScore(value)            ScoreText shows the value; when the stored "HighScore" is
//                                        below it, it becomes the best (stored, HighScoreText)
// At creation "HighScore" is stored as 0 when absent, ScoreText shows "0" and HighScoreText the
// stored best. A rise of the score shows "+N" (the rises of one frame added up) as a copy of
// addScoreText that floats up from it and fades; addScoreText is an inactive template (optional).
#pragma once

#include "engine/core/object.h"

namespace engine {
class Text;
}

class ScoreTracker : public engine::Behaviour<ScoreTracker> {
 public:
  static constexpr const char* kHighScoreKey = "HighScore";
  static constexpr float kRiseTime = 0.6f;      // seconds the "+N" floats
  static constexpr float kRiseHeight = 70.0f;   // canvas units it rises

  static inline ScoreTracker* Instance = nullptr;

  int score = 0;
  engine::Ref<engine::Text> ScoreText;
  engine::Ref<engine::Text> HighScoreText;
  engine::Ref<engine::Text> AddScoreText;

  ScoreTracker() = default;
  ScoreTracker(engine::Text* scoreText, engine::Text* highScoreText, engine::Text* addScoreText = nullptr);

  int Score() const { return score; }
  void SetScore(int value);

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void ShowRise(int amount);
  int pendingRise_ = 0;
};
