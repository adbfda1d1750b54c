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
  outlineColours_.clear();
  for (const engine::Text* outline : m_Outlines) outlineColours_.push_back(outline ? outline->color() : engine::Color{});
}

void ScoreTweener::RemapReferences(const engine::CloneMap& map) {
  m_Score = map.Map(m_Score);
  m_Part = map(m_Part);
  for (engine::Text*& outline : m_Outlines) outline = map.Map(outline);
}

void ScoreTweener::Show(int score, engine::Vec3 pos, std::function<void(engine::GameObject*)> done) {
  transform().localPosition = pos + engine::Vec3{0.0f, kRise, 0.0f};
  transform().localScale = engine::Vec3::one();
  if (!m_Score) {
    engine::Destroy(gameObject());
    return;
  }
  const std::string text = "+" + std::to_string(score);
  m_Score->SetText(text);
  m_Score->SetColor(scoreColour_);
  for (std::size_t i = 0; i < m_Outlines.size(); ++i) {
    if (!m_Outlines[i]) continue;
    m_Outlines[i]->SetText(text);
    if (i < outlineColours_.size()) m_Outlines[i]->SetColor(outlineColours_[i]);
  }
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
  // It fades in the last third of its flight: one tween for the score and its outlines, each
  // from its alpha at the tween's start to 0, as a fade tween of each would.
  engine::DOTween::To([tweener = engine::Ref<ScoreTweener>(this)] {
    if (ScoreTweener* t = tweener.get()) t->BeginFade();
    return 0.0f;
  }, [tweener = engine::Ref<ScoreTweener>(this)](float eased) {
    if (ScoreTweener* t = tweener.get()) t->Fade(eased);
  }, 1.0f, m_time / 3.0f)
      .SetTarget(gameObject())
      .SetDelay(m_time * 2.0f / 3.0f);
}

void ScoreTweener::BeginFade() {
  fadeFrom_.clear();
  for (const engine::Text* outline : m_Outlines) fadeFrom_.push_back(outline ? outline->color().a : 0.0f);
  fadeFrom_.push_back(m_Score ? m_Score->color().a : 0.0f);
}

void ScoreTweener::Fade(float eased) {
  auto apply = [eased](engine::Text* text, float from) {
    if (!text) return;
    engine::Color colour = text->color();
    colour.a = from + (0.0f - from) * eased;
    text->SetColor(colour);
  };
  if (fadeFrom_.size() != m_Outlines.size() + 1) return;
  for (std::size_t i = 0; i < m_Outlines.size(); ++i) apply(m_Outlines[i], fadeFrom_[i]);
  apply(m_Score, fadeFrom_.back());
}

void ScoreHitManager::ShowScore(int score, engine::Vec3 pos) {
  if (!m_ScoreHit) m_ScoreHit = BuildScoreHitTemplate();
  engine::GameObject* copy = scores_.Take(*m_ScoreHit, gameObject());
  if (!copy) return;
  copy->SetActive(true);
  ScoreTweener* tweener = copy->GetComponent<ScoreTweener>();
  if (!tweener) {
    engine::Log::Error("ScoreHitManager.ShowScore: the template has no ScoreTweener");
    engine::Destroy(copy);
    return;
  }
  tweener->Show(score, pos, [manager = engine::Ref<ScoreHitManager>(this)](engine::GameObject* done) {
    if (manager) manager->scores_.Give(done);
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
