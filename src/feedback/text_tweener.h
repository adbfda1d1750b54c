// TextTweener: a pulsing scale (start prompt, speed-up notice).
//
//   Show(time, delay)   pulse for time seconds (-1: without end) after delay; object active
//   Play(), Stop()      set / clear m_Play (the scale stays where it is)
//   Hide()              deactivates the object
//   Init()              clears m_Play and hides
// Per frame while m_Play: the value bounces between m_MinValue and m_MaxValue by m_ChangeValue
// and becomes the scale of m_Object (the own object when unset).
#pragma once

#include "engine/core/object.h"

class TextTweener : public engine::Behaviour<TextTweener> {
 public:
  engine::GameObject* m_Object = nullptr;  // the object that pulses (own object when unset)
  bool m_Play = false;
  float m_MinValue = 1.0f;
  float m_MaxValue = 1.0f;
  float m_ChangeValue = 1.0f;
  float m_Value = 1.0f;
  float m_Time = -1.0f;                    // -1: without end
  float m_Delay = 0.0f;
  float m_Timer = 0.0f;
  float m_DelayTimer = 0.0f;
  bool m_PlayState = true;

  void RemapReferences(const engine::CloneMap& map) override;
  void Update() override;

  void Show(float time, float delay);
  void Play() { m_Play = true; }
  void Stop() { m_Play = false; }
  void Hide();
  void Init();

 private:
  engine::GameObject* Target() const;
};
