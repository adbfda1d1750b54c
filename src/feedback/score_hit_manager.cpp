#include "feedback/score_hit_manager.h"

#include <string>

#include "engine/log/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

void ScoreTweener::Awake() {
  if (!m_Score) m_Score = gameObject()->GetComponentInChildren<engine::Text>(true);
}

void ScoreTweener::RemapReferences(const engine::CloneMap& map) { m_Score = map.Map(m_Score); }

void ScoreTweener::Show(int score, engine::Vec3 pos) {
  transform().localPosition = pos + engine::Vec3{0.0f, kRise, 0.0f};
  transform().localScale = engine::Vec3::one();
  if (!m_Score) {
    engine::Destroy(gameObject());
    return;
  }
  m_Score->SetText("+" + std::to_string(score));
  engine::GameObject* part = m_Score->gameObject();
  // The text part floats to the copy's own position plus m_Offset (the default template
  // carries its text on the copy itself).
  const engine::Vec3 end = transform().localPosition + m_Offset;
  engine::GameObject* self = gameObject();
  engine::DOLocalMove(part, end, m_time).OnComplete([self] { engine::Destroy(self); });
}

void ScoreHitManager::ShowScore(int score, engine::Vec3 pos) {
  if (!m_ScoreHit) m_ScoreHit = BuildScoreHitTemplate();
  engine::GameObject* copy = engine::Instantiate(*m_ScoreHit, gameObject());
  if (!copy) return;
  copy->SetActive(true);
  ScoreTweener* tweener = copy->GetComponent<ScoreTweener>();
  if (!tweener) {
    engine::Log::Error("ScoreHitManager.ShowScore: the template has no ScoreTweener");
    engine::Destroy(copy);
    return;
  }
  tweener->Show(score, pos);
}

std::shared_ptr<engine::GameObject> BuildScoreHitTemplate() {
  auto root = engine::CreateTemplate("ScoreHit");
  root->transform.sizeDelta = {200.0f, 60.0f};
  auto* text = root->AddComponent<engine::Text>();
  text->fontSize = 36;
  text->fontStyle = engine::FontStyle::Bold;
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  text->raycastTarget = false;
  auto* tweener = root->AddComponent<ScoreTweener>();
  tweener->m_Score = text;
  tweener->m_Offset = {0.0f, 60.0f, 0.0f};
  return root;
}
