#include "feedback/score_hit_manager.h"

#include <string>

#include "engine/log/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

void ScoreTweener::Awake() {
  if (!m_Score) m_Score = gameObject()->GetComponentInChildren<engine::Text>(true);
  engine::GameObject* part = m_Part ? m_Part : m_Score ? m_Score->gameObject() : nullptr;
  if (part) partRest_ = part->transform.localPosition;
  if (m_Score) scoreColour_ = m_Score->color();
}

void ScoreTweener::RemapReferences(const engine::CloneMap& map) {
  m_Score = map.Map(m_Score);
  m_Part = map(m_Part);
}

void ScoreTweener::Show(int score, engine::Vec3 pos, std::function<void(engine::GameObject*)> done) {
  transform().localPosition = pos + engine::Vec3{0.0f, kRise, 0.0f};
  transform().localScale = engine::Vec3::one();
  if (!m_Score) {
    engine::Destroy(gameObject());
    return;
  }
  m_Score->SetText("+" + std::to_string(score));
  m_Score->SetColor(scoreColour_);
  engine::GameObject* part = m_Part ? m_Part : m_Score->gameObject();
  // Where the part rests before it floats (a copy shown before has floated away).
  if (part != gameObject()) part->transform.localPosition = partRest_;
  // The text part floats to the copy's own position plus m_Offset (the default template
  // carries its text on the copy itself).
  const engine::Vec3 end = transform().localPosition + m_Offset;
  engine::GameObject* self = gameObject();
  engine::DOLocalMove(part, end, m_time).OnComplete([self, done = std::move(done)] {
    if (done) done(self);
    else engine::Destroy(self);
  });
  // It fades in the last third of its flight.
  engine::DOFade(m_Score, 0.0f, m_time / 3.0f).SetDelay(m_time * 2.0f / 3.0f);
}

void ScoreHitManager::ShowScore(int score, engine::Vec3 pos) {
  if (!m_ScoreHit) m_ScoreHit = BuildScoreHitTemplate();
  CopyPool<ScoreParts>::Handle copy = scores_.Take(*m_ScoreHit, gameObject(), [](engine::GameObject& object) {
    return ScoreParts{object.GetComponent<ScoreTweener>()};
  });
  engine::GameObject* object = copy ? copy->object.get() : nullptr;
  if (!object) return;
  object->SetActive(true);
  ScoreTweener* tweener = copy->parts.tweener.get();
  if (!tweener) {
    engine::Log::Error("ScoreHitManager.ShowScore: the template has no ScoreTweener");
    engine::Destroy(object);
    return;
  }
  tweener->Show(score, pos, [manager = engine::Ref<ScoreHitManager>(this), copy](engine::GameObject* done) {
    if (manager) manager->scores_.Give(copy);
    else engine::Destroy(done);
  });
}

std::shared_ptr<engine::GameObject> BuildScoreHitTemplate() {
  // Bright gold over a dark outline: readable on every brick colour of every skin.
  constexpr engine::Color kScore{1.0f, 0.93f, 0.55f, 1.0f};
  constexpr engine::Color kOutline{0.12f, 0.08f, 0.18f, 0.9f};
  constexpr float kOutlineWidth = 2.5f;
  auto root = engine::CreateTemplate("ScoreHit");
  root->transform.sizeDelta = {200.0f, 60.0f};
  auto* tweener = root->AddComponent<ScoreTweener>();
  engine::GameObject* part = engine::CreateObject("Part", root.get());
  part->transform.sizeDelta = {200.0f, 60.0f};
  auto makeText = [&](const char* name, engine::Vec3 at, engine::Color colour) {
    engine::GameObject* obj = engine::CreateObject(name, part);
    obj->transform.sizeDelta = {200.0f, 60.0f};
    obj->transform.localPosition = at;
    auto* text = obj->AddComponent<engine::Text>();
    text->fontSize = 38;
    text->fontStyle = engine::FontStyle::Bold;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    text->raycastTarget = false;
    text->SetColor(colour);
    return text;
  };
  // The outline is baked into the score's picture: one copy draws both.
  tweener->m_Score = makeText("Score", {0, 0, 0}, kScore);
  tweener->m_Score->outlineColor = kOutline;
  tweener->m_Score->outlineWidth = kOutlineWidth;
  tweener->m_Part = part;
  tweener->m_Offset = {0.0f, 70.0f, 0.0f};
  return root;
}
