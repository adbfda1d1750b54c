#include "feedback/score_hit_manager.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "engine/core/guarded_call.h"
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

// The float, one tween: the part moves to its end in the whole time and the text fades out in
// the last third, each with the default ease from its value where it starts, exactly as a move
// tween and a delayed fade tween would; at the end done(copy) runs (no done: the copy is
// destroyed). The tween's target is the copy; the move's part gone ends it as it would the move.
class ScoreTweener::Flight {
 public:
  Flight(engine::GameObject* copy, engine::GameObject* part, engine::Text* text, engine::Vec3 end, float seconds,
         std::function<void(engine::GameObject*)> done)
      : copy_(copy), part_(part), text_(text), end_(end), seconds_(seconds), fadeDelay_(seconds * 2.0f / 3.0f),
        fadeTime_(seconds / 3.0f), done_(std::move(done)) {}

  bool Alive() const { return part_.get() != nullptr; }

  void operator()(double at) {
    Move(at);
    Fade(at);
    if (at + engine::detail::kTimeEpsilon < seconds_) return;
    // Guarded as a tween's OnComplete is.
    if (done_) engine::GuardedCall([&] { done_(copy_); });
    else engine::Destroy(copy_);
  }

 private:
  void Move(double at) {
    engine::GameObject* part = part_.get();
    if (!part) return;
    if (!moving_) {
      moving_ = true;
      from_ = part->transform.localPosition;
    }
    const float t = seconds_ > 0.0f ? static_cast<float>(at / seconds_) : 1.0f;
    part->transform.localPosition = from_ + (end_ - from_) * engine::EvaluateEase(engine::Ease::OutQuad, t);
  }
  void Fade(double at) {
    if (faded_ || at + engine::detail::kTimeEpsilon < fadeDelay_) return;
    engine::Text* text = text_.get();
    if (!text) return;
    const double into = std::max(0.0, at - fadeDelay_);
    if (!fading_) {
      fading_ = true;
      alphaFrom_ = text->color().a;
    }
    faded_ = into + engine::detail::kTimeEpsilon >= fadeTime_ || at + engine::detail::kTimeEpsilon >= seconds_;
    const float t = faded_ || fadeTime_ <= 0.0f ? 1.0f : static_cast<float>(into / fadeTime_);
    engine::Color colour = text->color();
    colour.a = alphaFrom_ + (0.0f - alphaFrom_) * engine::EvaluateEase(engine::Ease::OutQuad, t);
    text->SetColor(colour);
  }

  engine::GameObject* copy_;  // the tween's target: alive while this runs
  engine::ObjectRef part_;
  engine::Ref<engine::Text> text_;
  engine::Vec3 end_;
  float seconds_;
  float fadeDelay_;
  float fadeTime_;
  std::function<void(engine::GameObject*)> done_;
  bool moving_ = false;
  engine::Vec3 from_;
  bool fading_ = false;
  bool faded_ = false;
  float alphaFrom_ = 0.0f;
};

void ScoreTweener::Show(int score, engine::Vec3 pos, std::function<void(engine::GameObject*)> done) {
  transform().localPosition = pos + engine::Vec3{0.0f, kRise, 0.0f};
  transform().localScale = engine::Vec3::one();
  if (!m_Score) {
    engine::Destroy(gameObject());
    return;
  }
  // A pooled copy often shows the same score again: no string is made for it.
  char label[16] = {'+'};
  const char* digitsEnd = std::to_chars(label + 1, label + sizeof label, score).ptr;
  const std::string_view shown(label, static_cast<std::size_t>(digitsEnd - label));
  m_Score->SetText(shown);
  m_Score->SetColor(scoreColour_);
  engine::GameObject* part = m_Part ? m_Part : m_Score->gameObject();
  // Where the part rests before it floats (a copy shown before has floated away).
  if (part != gameObject()) part->transform.localPosition = partRest_;
  // The text part floats to the copy's own position plus m_Offset (the default template
  // carries its text on the copy itself).
  const engine::Vec3 end = transform().localPosition + m_Offset;
  engine::DOVirtual::Drive(gameObject(), m_time, Flight(gameObject(), part, m_Score, end, m_time, std::move(done)));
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
