// LandingFlash: the look of the landing effect of the shooter scene. Each time its object is
// activated (the pool hands it out where a brick landed) the square flashes: it starts half
// transparent at m_StartScale and swells to m_EndScale while it fades out over m_Time. The
// EffectHandler beside it gives the object back to the pool afterwards.
//
//   BuildLandingEffectTemplate()   template "LandingEffect": LandingFlash + EffectHandler on a
//                                  white square of 101 x 101 units
#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace scenes {

class LandingFlash : public engine::Behaviour<LandingFlash> {
 public:
  float m_Time = 0.3f;          // seconds of the flash
  float m_StartAlpha = 0.55f;
  float m_StartScale = 0.9f;
  float m_EndScale = 1.35f;

  void OnEnable() override;
};

std::shared_ptr<engine::GameObject> BuildLandingEffectTemplate();

}  // namespace scenes
