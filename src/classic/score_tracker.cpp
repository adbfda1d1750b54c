/*
 * Keeps the current score, the stored best and their texts in step, and turns increases into
 * floating labels. SetScore updates value and best at once but only accumulates the increase;
 * LateUpdate then shows the sum as a single label and resets it.
 */
#include "classic/score_tracker.h"

#include <string>

#include "engine/store/player_prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

ScoreTracker::ScoreTracker(engine::Text* scoreText, engine::Text* highScoreText, engine::Text* addScoreText)
    : ScoreText(scoreText), HighScoreText(highScoreText), AddScoreText(addScoreText) {}

void ScoreTracker::Awake() {
  Instance = this;
  if (!engine::PlayerPrefs::HasKey(kHighScoreKey)) engine::PlayerPrefs::SetInt(kHighScoreKey, 0);
  if (engine::Text* text = ScoreText.get()) text->SetText("0");
  if (engine::Text* text = HighScoreText.get())
    text->SetText(std::to_string(engine::PlayerPrefs::GetInt(kHighScoreKey, 0)));
}

void ScoreTracker::OnDestroy() {
  // A tracker that registered later keeps its place when an older one goes.
  if (Instance == this) Instance = nullptr;
}

void ScoreTracker::SetScore(int value) {
  // Must run before score is overwritten. Going 0, 4, 12 in one frame accumulates 4 + 8 = 12; an
  // equal or lower value, such as a reset to 0, drops the rise not yet shown.
  pendingRise_ = value > score ? pendingRise_ + (value - score) : 0;
  score = value;
  if (engine::Text* text = ScoreText.get()) text->SetText(std::to_string(value));
  if (engine::PlayerPrefs::GetInt(kHighScoreKey, 0) < value) {
    engine::PlayerPrefs::SetInt(kHighScoreKey, value);
    if (engine::Text* text = HighScoreText.get()) text->SetText(std::to_string(value));
  }
}

void ScoreTracker::LateUpdate() {
  if (pendingRise_ <= 0) return;
  ShowRise(pendingRise_);
  pendingRise_ = 0;
}

void ScoreTracker::ShowRise(int amount) {
  engine::Text* templateText = AddScoreText.get();
  if (!templateText) return;
  engine::GameObject* copy = engine::Instantiate(*templateText->gameObject(), templateText->gameObject()->parent());
  auto* text = copy->GetComponent<engine::Text>();
  text->SetText("+" + std::to_string(amount));
  copy->SetActive(true);
  engine::DOLocalMoveY(copy, copy->transform.localPosition.y + kRiseHeight, kRiseTime);
  engine::DOFade(text, 0.0f, kRiseTime).SetEase(engine::Ease::InQuad).OnComplete([ref = engine::ObjectRef(copy)] {
    if (engine::GameObject* obj = ref.get()) engine::Destroy(obj);
  });
}
