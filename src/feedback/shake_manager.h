// ShakeManager: the screen shake after a merge pass.
//
//   DoShake()    shakes the object's position for m_ShakeTime with strength m_ShakeValue
//                (vibrato 10, randomness 90, no snapping, fading out); then back to m_DefPos
//   m_DefPos     the local position at creation
#pragma once

#include "core/mono_singleton.h"
#include "engine/core/math.h"

class ShakeManager : public Toolkit::MonoSingleton<ShakeManager> {
 public:
  float m_ShakeTime = 0.2f;                 // seconds (scene)
  engine::Vec3 m_ShakeValue{6.0f, 6.0f, 0.0f};  // strength (scene)
  engine::Vec3 m_DefPos;                    // local position at creation

  void DoShake();

 protected:
  void OnAwake() override;
};
