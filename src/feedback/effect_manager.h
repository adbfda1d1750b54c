// EffectManager: the merge burst, tinted per skin and value; the fireworks object.
//
//   PlayEffect(pos, num)        num outside 2..8192 logs "EffectManager.PlayEffect error param num "
//                               + num; a template whose first child has no particle system logs
//                               the particle error; otherwise a copy of m_Effect bursts under
//                               m_EffectRoot at pos, its sparks' start colour the colour of num in
//                               the skin in use (white when the skin has no row), its ring in that
//                               colour at kFlashAlpha and the template's size (the template itself
//                               is left as it is);
//                               after 2 s the copy goes inactive and waits in the manager's pool
//                               for the next burst (copies are made only while all are busy)
//   PlayEffect(pos, num, skin)  the same with the skin in use already read (one read per pass)
//   PlayFireworksDisplay()      m_FireEffect active for 2 s
//   DefaultSkinEffectColor()    the particle colour table of the skins
//   BuildEffectTemplate(particle, flash)   the burst template: child "Particle" (a one-shot burst
//                               of kBurstParticles sparks with the particle texture), child "Flash"
//                               (a ring image that swells and fades)
#pragma once

namespace engine {
class Image;
class ParticleSystem;
class Sprite;
}  // namespace engine

#include <array>
#include <map>
#include <memory>
#include <string>

#include "core/brick_numbers.h"
#include "core/mono_singleton.h"
#include "core/skin_type.h"
#include "engine/core/math.h"
#include "feedback/copy_pool.h"
#include "engine/core/object.h"

class EffectManager : public Toolkit::MonoSingleton<EffectManager> {
 public:
  static constexpr float kEffectTime = 2.0f;  // lifetime of a burst and of the fireworks
  static constexpr float kBurstTime = 0.6f;   // the burst swells and fades in this time
  static constexpr float kBurstScale = 1.6f;  // to this scale
  static constexpr int kBurstParticles = 28;  // sparks of one burst
  static constexpr float kFlashAlpha = 0.8f;  // the ring's alpha as a burst starts

  engine::GameObject* m_EffectRoot = nullptr;                    // parent of the bursts (scene)
  std::shared_ptr<engine::GameObject> m_Effect;                  // burst template (scene)
  engine::GameObject* m_FireEffect = nullptr;                    // fireworks (scene)
  std::map<SkinType, std::map<int, std::string>> skinEffectColor = DefaultSkinEffectColor();

  void PlayEffect(engine::Vec3 pos, int num);
  void PlayEffect(engine::Vec3 pos, int num, SkinType skin);
  void PlayFireworksDisplay();

  static std::map<SkinType, std::map<int, std::string>> DefaultSkinEffectColor();

 private:
  // The last colour string converted for each brick number, so that a burst does not parse
  // the same string again.
  struct ParsedColour {
    std::string hex;
    engine::Color colour;
  };
  engine::Color ColourOf(const std::string& hex, int num);
  void Burst(engine::Vec3 pos, int num, const SkinType* skinInUse);  // skin read here when null

  // What a burst copy is coloured and swollen through, found once per copy.
  struct BurstParts {
    engine::Ref<engine::ParticleSystem> sparks;
    engine::ObjectRef flash;
    engine::Ref<engine::Image> flashImage;
  };
  using BurstCopy = CopyPool<BurstParts>;
  class BurstLife;
  static BurstParts FindBurstParts(engine::GameObject& copy);

  std::array<ParsedColour, kBrickNumberCount> parsed_{};
  BurstCopy bursts_;  // bursts that ended, for the next ones
};

std::shared_ptr<engine::GameObject> BuildEffectTemplate(std::shared_ptr<engine::Sprite> particle = nullptr,
                                                        std::shared_ptr<engine::Sprite> flash = nullptr);
