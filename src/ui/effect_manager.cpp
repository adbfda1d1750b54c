/*
 * Shows the short burst for a tile value and the fireworks display. PlayEffect picks a colour by
 * current skin and value, tints the template's first child, copies the template and destroys the
 * copy after kEffectTime. DefaultSkinEffectColor builds a colour table of the shape that lookup
 * reads, and BuildEffectTemplate makes an object with the child and image PlayEffect expects.
 * Delays are made with tweens that change nothing visible.
 */
#include "ui/effect_manager.h"

#include <array>
#include <string>

#include "core/debug_manager.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "shooter/game_data_manager.h"

namespace {

engine::Color ParticleColor(const std::string& hex) {
  engine::Color out = engine::Color::white();
  if (!engine::Color::FromHex(hex, out)) {
    // An unreadable colour is logged and the burst still plays, in white.
    DebugManager::Instance()->LogError(" error color translate faild");
    return engine::Color::white();
  }
  return out;
}

// Keeps obj for `seconds` (a scale tween to its own scale), then runs done.
void AfterSeconds(engine::GameObject* obj, float seconds, std::function<void()> done) {
  engine::DOScale(obj, obj->transform.localScale, seconds).OnComplete(std::move(done));
}

}  // namespace

void EffectManager::PlayEffect(engine::Vec3 pos, int num) {
  // The bounds are the first and last values of the colour table. A number between them that is no
  // power of two, such as 6, passes and is drawn in white.
  if (num < 2 || num > 8192) {
    DebugManager::Instance()->LogError("EffectManager.PlayEffect error param num " + std::to_string(num));
    return;
  }
  // The coloured part has to be the template's first child; without it, or without an image on it,
  // nothing is played.
  engine::GameObject* particle = m_Effect && m_Effect->childCount() > 0 ? m_Effect->GetChild(0) : nullptr;
  engine::Image* image = particle ? particle->GetComponent<engine::Image>() : nullptr;
  if (!image) {
    DebugManager::Instance()->LogError("EffectManager.PlayEffect get Particle error, particle is ");
    return;
  }
  // White stands when the skin or the value has no entry. It must be set all the same, since the
  // template still carries the colour of the previous burst.
  engine::Color colour = engine::Color::white();
  auto row = skinEffectColor.find(GameDataManager::Instance()->m_UseSkinType);
  if (row != skinEffectColor.end()) {
    auto entry = row->second.find(num);
    if (entry != row->second.end()) colour = ParticleColor(entry->second);
  }
  // Tints the template itself, so this has to come before the copy is made.
  image->SetColor(colour);

  engine::GameObject* copy = engine::Instantiate(*m_Effect, m_EffectRoot ? m_EffectRoot : gameObject());
  if (!copy) return;
  copy->SetActive(true);
  // Local to the parent chosen above, so pos must be given in that parent's space.
  copy->transform.localPosition = pos;
  // The burst: the coloured part swells and fades while the copy lives.
  if (engine::GameObject* burst = copy->childCount() > 0 ? copy->GetChild(0) : nullptr) {
    if (auto* burstImage = burst->GetComponent<engine::Image>()) engine::DOFade(burstImage, 0.0f, kBurstTime);
    // Scales the child, while the timer below runs its scale tween on the copy itself; the two
    // tweens do not compete for one object.
    engine::DOScale(burst, kBurstScale, kBurstTime);
  }
  AfterSeconds(copy, kEffectTime, [copy] { engine::Destroy(copy); });
}

// Reuses the one scene object: it is switched on, then off again after kEffectTime, and not copied
// or destroyed.
void EffectManager::PlayFireworksDisplay() {
  if (!m_FireEffect) return;
  m_FireEffect->SetActive(true);
  engine::GameObject* fire = m_FireEffect;
  AfterSeconds(fire, kEffectTime, [fire] { fire->SetActive(false); });
}

std::map<SkinType, std::map<int, std::string>> EffectManager::DefaultSkinEffectColor() {
  struct Row {
    SkinType type;
    // The place in the row gives the tile value, so the order of the colours matters and there
    // must be 13 of them.
    std::array<const char*, 13> colours;  // 2 .. 8192
  };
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
    // Index 0 is 2, index 3 is 2 << 3 = 16 and index 12 is 8192; DAY's 16 is therefore "#3a54ba".
    for (std::size_t i = 0; i < row.colours.size(); ++i) values[2 << i] = row.colours[i];
  }
  return out;
}

// The caller gets the owning pointer. Particle must remain the first child and carry the image
// itself, because PlayEffect looks for it there.
std::shared_ptr<engine::GameObject> BuildEffectTemplate() {
  auto root = engine::CreateTemplate("Effect");
  engine::GameObject* particle = engine::CreateObject("Particle", root.get());
  particle->transform.sizeDelta = {120.0f, 120.0f};
  auto* image = particle->AddComponent<engine::Image>();
  // Keeps the burst from catching touches meant for what lies under it.
  image->raycastTarget = false;
  return root;
}
