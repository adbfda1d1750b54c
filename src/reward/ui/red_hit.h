// RedHit: the attention animation of the buy-hint badge: a slow scale pulse, and every
// m_WaitingTime seconds m_Times full swings between m_MinAngle and m_MaxAnagel degrees
// (m_ChangeValue degrees per frame), ending upright.
//
//   Play()   angle, count and timer 0; swinging off; the endless pulse 1 <-> 1.2 (0.4 s, linear)
//   Stop()   angle, count and timer 0; playing off; the badge's tweens stopped
#pragma once

#include "engine/core/object.h"

class RedHit : public engine::Behaviour<RedHit> {
 public:
  static constexpr float kPulseScale = 1.2f;
  static constexpr float kPulseSeconds = 0.4f;

  bool m_Play = false;
  bool m_PlayState = false;  // swinging
  float m_Angle = 0.0f;
  float m_Timer = 0.0f;
  int m_Count = 0;
  float m_MaxAnagel = 30.0f;
  float m_MinAngle = -30.0f;
  float m_ChangeValue = 3.0f;
  float m_WaitingTime = 5.0f;
  int m_Times = 2;

  void Play();
  void Stop();
  void Update() override;

 private:
  void ApplyAngle();
};
