// EffectHandler: on the pooled landing effect; once the effect has played (m_Duration seconds
// after it became active) it hands its object back to ObjectPool::ReturnObject.
#pragma once

#include "engine/core/object.h"

class EffectHandler : public engine::Behaviour<EffectHandler> {
 public:
  float m_Duration = 0.5f;  // seconds the effect shows

  void OnEnable() override { elapsed_ = 0.0f; }
  void Update() override;

 private:
  float elapsed_ = 0.0f;
};
