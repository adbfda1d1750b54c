/*
 * Plays a merge burst by tinting a pooled copy of the effect template and driving it with one
 * tween until the copy can be reused. A request checks the number and the template, picks the
 * colour through a cache per brick number, takes a copy, resets what its last run changed and then
 * activates it. From there BurstLife holds the copy's handle, animates the ring and gives the copy
 * back to the pool. The parts are found by child index, so the order in which BuildEffectTemplate
 * creates them matters.
 */
#include "feedback/effect_manager.h"

#include <array>
#include <string>

#include "core/brick_numbers.h"
#include "core/debug_manager.h"
#include "engine/particles/particle_system.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "player/game_data_manager.h"

namespace {

// Falls back to white explicitly, so whatever a failed parse left in out is not used.
engine::Color ParticleColor(const std::string& hex) {
  engine::Color out = engine::Color::white();
  if (!engine::Color::FromHex(hex, out)) {
    DebugManager::Instance()->LogError(" error color translate faild");
    return engine::Color::white();
  }
  return out;
}

// Keeps obj for `seconds` (a scale tween to its own scale), then runs done.
engine::Tween AfterSeconds(engine::GameObject* obj, float seconds, std::function<void()> done) {
  // Scaling an object to the scale it already has shows nothing, so the tween serves purely as a
  // timer.
  engine::Tween timer = engine::DOScale(obj, obj->transform.localScale, seconds);
  timer.OnComplete(std::move(done));
  return timer;
}

}  // namespace

// A burst's life, one tween: the ring swells to kBurstScale and fades out in kBurstTime with the
// default ease, exactly as a scale tween and a fade tween of that length would (taking their
// start values at the first step, leaving the ring alone once ended); at kEffectTime the copy
// goes back to the pool (destroyed when the manager is gone).
class EffectManager::BurstLife {
 public:
  BurstLife(BurstCopy::Handle copy, engine::Ref<EffectManager> owner) : copy_(std::move(copy)), owner_(owner) {}

  bool Alive() const { return true; }  // the tween's target is the copy

  // Runs at each tween step, with at in seconds since the burst began. The epsilon lets a step
  // that lands a rounding error short of kEffectTime still count as the end.
  void operator()(double at) {
    Swell(at);
    if (at + engine::detail::kTimeEpsilon < kEffectTime) return;
    if (EffectManager* owner = owner_.get()) owner->bursts_.Give(copy_);
    else engine::Destroy(copy_->object.get());
  }

 private:
  void Swell(double at) {
    // After kBurstTime the ring is left alone; the steps up to kEffectTime only wait for the
    // release.
    if (swollen_) return;
    engine::GameObject* part = copy_->parts.flash.get();
    engine::Image* image = copy_->parts.flashImage.get();
    if (!part) return;
    if (!started_) {
      started_ = true;
      startScale_ = part->transform.localScale;
      if (image) startAlpha_ = image->color().a;
    }
    const double length = kBurstTime;
    swollen_ = at + engine::detail::kTimeEpsilon >= length;
    // Pinning t to 1 on the last step brings the ring to its final scale and zero alpha even when
    // a frame overshoots. Halfway, at 0.3 s, t is 0.5 and OutQuad gives 0.75: a ring that started
    // at scale 1 and alpha 0.8 is then at 1.45 and 0.2.
    const float t = swollen_ ? 1.0f : static_cast<float>(at / length);
    const float eased = engine::EvaluateEase(engine::Ease::OutQuad, t);
    const engine::Vec3 end{kBurstScale, kBurstScale, kBurstScale};
    part->transform.localScale = startScale_ + (end - startScale_) * eased;
    if (image) {
      // Only the alpha is replaced, so the tint set by Burst survives the fade.
      engine::Color colour = image->color();
      colour.a = startAlpha_ + (0.0f - startAlpha_) * eased;
      image->SetColor(colour);
    }
  }

  // The shared handle keeps the parts record alive while the tween runs. The objects in it are
  // held weakly, which is why Swell tests them at each step.
  BurstCopy::Handle copy_;
  engine::Ref<EffectManager> owner_;
  bool started_ = false;
  bool swollen_ = false;
  engine::Vec3 startScale_;
  float startAlpha_ = 0.0f;
};

// Each brick number has one slot with the last string parsed for it. After a skin change the
// string usually differs, so the comparison misses and the slot is overwritten; no separate
// invalidation is needed.
engine::Color EffectManager::ColourOf(const std::string& hex, int num) {
  // Values of the table are powers of two; anything else is parsed each time.
  const int index = BrickIndex(num);
  if (index < 0) return ParticleColor(hex);
  ParsedColour& slot = parsed_[static_cast<std::size_t>(index)];
  // A slot that was never filled has an empty hex and must not count as a hit.
  if (!slot.hex.empty() && slot.hex == hex) return slot.colour;
  engine::Color colour = engine::Color::white();
  // Only good strings are kept: a bad one is reported at every burst.
  if (!engine::Color::FromHex(hex, colour)) return ParticleColor(hex);
  slot.hex = hex;
  slot.colour = colour;
  return colour;
}

void EffectManager::PlayEffect(engine::Vec3 pos, int num) { Burst(pos, num, nullptr); }

// Passing the address of the parameter is fine because Burst reads it only during the call.
void EffectManager::PlayEffect(engine::Vec3 pos, int num, SkinType skin) { Burst(pos, num, &skin); }

void EffectManager::Burst(engine::Vec3 pos, int num, const SkinType* skinInUse) {
  // This checks the range only. A value such as 3 passes, finds no entry in the default table and
  // bursts in white.
  if (num < kMinBrickNumber || num > kMaxBrickNumber) {
    DebugManager::Instance()->LogError("EffectManager.PlayEffect error param num " + std::to_string(num));
    return;
  }
  // A missing template, one without children and one whose first child has no particle system all
  // end in the same log. Checking here also means that no copy is taken from the pool for a burst
  // that cannot play.
  engine::GameObject* first = m_Effect && m_Effect->childCount() > 0 ? m_Effect->GetChild(0) : nullptr;
  engine::ParticleSystem* particles = first ? first->GetComponent<engine::ParticleSystem>() : nullptr;
  if (!particles) {
    DebugManager::Instance()->LogError("EffectManager.PlayEffect get Particle error, particle is ");
    return;
  }
  engine::Color colour = engine::Color::white();
  const SkinType skin = skinInUse ? *skinInUse : GameDataManager::Instance()->m_UseSkinType;
  // Either lookup may miss; colour then keeps the white set above.
  auto row = skinEffectColor.find(skin);
  if (row != skinEffectColor.end()) {
    auto entry = row->second.find(num);
    if (entry != row->second.end()) colour = ColourOf(entry->second, num);
  }
  // The template stays as loaded: the copy takes the colours, the ring's size and its alpha.
  BurstCopy::Handle copy = bursts_.Take(*m_Effect, m_EffectRoot ? m_EffectRoot : gameObject(), FindBurstParts);
  engine::GameObject* object = copy ? copy->object.get() : nullptr;
  if (!object) return;
  const BurstParts& parts = copy->parts;
  if (engine::ParticleSystem* sparks = parts.sparks.get()) sparks->main.startColor = colour;
  engine::GameObject* flash = parts.flash.get();
  // A reused copy still has the swollen scale and zero alpha of its last run. Both are reset here
  // because BurstLife takes them as its start values at its first step; without this the ring
  // would stay large and invisible.
  if (flash) {
    if (engine::GameObject* templateFlash = m_Effect->childCount() > 1 ? m_Effect->GetChild(1) : nullptr)
      flash->transform.localScale = templateFlash->transform.localScale;
    if (engine::Image* image = parts.flashImage.get()) image->SetColor({colour.r, colour.g, colour.b, kFlashAlpha});
  }
  // A pooled copy is inactive until here, so it appears only once its new tint and ring size are
  // in place.
  object->SetActive(true);
  object->transform.localPosition = pos;
  // The handle moves into the tween, so copy must not be used after this. object was read out of
  // it earlier and does not depend on the order in which the arguments are evaluated.
  engine::DOVirtual::Drive(object, kEffectTime, BurstLife(std::move(copy), engine::Ref<EffectManager>(this)));
}

// Child 0 holds the sparks and child 1 the ring. A missing child or component leaves its handle
// empty, and the users of these handles test for that.
EffectManager::BurstParts EffectManager::FindBurstParts(engine::GameObject& copy) {
  BurstParts parts;
  if (engine::GameObject* first = copy.childCount() > 0 ? copy.GetChild(0) : nullptr)
    parts.sparks = first->GetComponent<engine::ParticleSystem>();
  if (engine::GameObject* flash = copy.childCount() > 1 ? copy.GetChild(1) : nullptr) {
    parts.flash = flash;
    parts.flashImage = flash->GetComponent<engine::Image>();
  }
  return parts;
}

void EffectManager::PlayFireworksDisplay() {
  if (!m_FireEffect) return;
  m_FireEffect->SetActive(true);
  // The callback captures this local, so it hides the object that was shown even if m_FireEffect
  // is reassigned meanwhile.
  engine::GameObject* fire = m_FireEffect;
  AfterSeconds(fire, kEffectTime, [fire] { fire->SetActive(false); });
}

std::map<SkinType, std::map<int, std::string>> EffectManager::DefaultSkinEffectColor() {
  struct Row {
    SkinType type;
    std::array<const char*, kBrickNumberCount> colours;  // 2 .. 8192
  };
  // The rows are set up once, while the map below is built anew for each call, so a caller can
  // edit its result freely.
  static const Row kRows[] = {
      {SkinType::Wooden,
       {"#A9FF47FF", "#A9FF47FF", "#A9FF47FF", "#85E6FFFF", "#85E6FFFF", "#85E6FFFF", "#D470FFFF", "#D470FFFF",
        "#D470FFFF", "#D470FFFF", "#FF3CA1FF", "#FF3171FF", "#ff7131ff"}},
      {SkinType::DAY,
       {"#56a034", "#279565", "#2b9fad", "#3a54ba", "#5a23c2", "#66239e", "#a620b7", "#d5224c", "#df3427",
        "#cd4516", "#e46515", "#b6a931", "#ffba00"}},
      {SkinType::NIGHT,
       {"#56a034", "#279565", "#2b9fad", "#3a54ba", "#5a23c2", "#66239e", "#a620b7", "#d5224c", "#df3427",
        "#cd4516", "#e46515", "#b6a931", "#ffba00"}},
      {SkinType::NEON,
       {"#41b927", "#0d7362", "#1183b2", "#341783", "#702294", "#d03798", "#cf4b73", "#963c0d", "#beae3e",
        "#bdbf2b", "#81c63f", "#58ba3f", "#00fffc"}},
      {SkinType::NOTEBOOK,
       {"#18a892", "#239ea6", "#d0a437", "#cd6086", "#9c3e5e", "#c6275e", "#982692", "#d15555", "#ca5c24",
        "#d57749", "#de9247", "#d5b028", "#4b4b4b"}},
      {SkinType::OuterSpace,
       {"#ffffff", "#e1f4ff", "#92dcff", "#b1d9ff", "#96d7ff", "#b5eeff", "#58a8ff", "#31a9df", "#72d1fa",
        "#b0d7f4", "#84abc9", "#729ecb", "#5078ff"}},
      {SkinType::CoolSummer,
       {"#50bea7", "#3b67c0", "#340fbc", "#6f3cc0", "#8144dc", "#5fcc32", "#7cb832", "#b3cc2f", "#8da125",
        "#63a71b", "#4aa337", "#309430", "#e9d840"}},
  };
  std::map<SkinType, std::map<int, std::string>> out;
  for (const Row& row : kRows) {
    auto& values = out[row.type];
    // Column i belongs to the number 2 << i: column 0 is 2, column 3 is 16 and column 12 is 8192.
    for (std::size_t i = 0; i < row.colours.size(); ++i) values[2 << i] = row.colours[i];
  }
  return out;
}

std::shared_ptr<engine::GameObject> BuildEffectTemplate(std::shared_ptr<engine::Sprite> particle,
                                                        std::shared_ptr<engine::Sprite> flash) {
  auto root = engine::CreateTemplate("Effect");
  // Child 0: the burst of sparks, once, outwards, falling a little and fading as they shrink.
  engine::GameObject* sparks = engine::CreateObject("Particle", root.get());
  sparks->transform.sizeDelta = {120.0f, 120.0f};
  auto* system = sparks->AddComponent<engine::ParticleSystem>();
  system->raycastTarget = false;
  system->main.duration = EffectManager::kBurstTime;
  system->main.loop = false;
  system->main.playOnAwake = true;
  // The longest spark life, 0.7 s, is well below kEffectTime, so the sparks have ended before the
  // copy returns to the pool.
  system->main.startLifetime = {0.35f, 0.7f};
  system->main.startSpeed = {160.0f, 420.0f};
  system->main.startSize = {10.0f, 22.0f};
  system->main.gravity = 520.0f;
  system->main.maxParticles = EffectManager::kBurstParticles;
  // With no continuous rate, the burst at time 0 is the only source, and its count equals
  // maxParticles.
  system->emission.rateOverTime = 0.0f;
  system->emission.AddBurst({.time = 0.0f, .count = EffectManager::kBurstParticles});
  system->shape.direction = 90.0f;
  system->shape.spread = 360.0f;
  system->shape.radius = 24.0f;
  // Sparks stay opaque for the first 60% of their life, for example 0.3 s of 0.5 s, then fade to
  // nothing.
  system->colorOverLifetime = {true, engine::Gradient{{0.0f, engine::Color::white()}, {0.6f, engine::Color::white()},
                                                      {1.0f, engine::Color{1.0f, 1.0f, 1.0f, 0.0f}}}};
  // A spark that starts at size 20 ends at 5.
  system->sizeOverLifetime = {true, engine::Curve{{0.0f, 1.0f}, {1.0f, 0.25f}}};
  system->texture = std::move(particle);
  system->blend = engine::MeshBlend::Additive;
  // Child 1: a ring that swells and fades.
  engine::GameObject* ring = engine::CreateObject("Flash", root.get());
  ring->transform.sizeDelta = {110.0f, 110.0f};
  auto* image = ring->AddComponent<engine::Image>();
  image->raycastTarget = false;
  image->SetSprite(std::move(flash));
  return root;
}
