/*
 * Runs the badge's endless scale pulse as a tween and its swings by hand in Update. After Play,
 * Update alternates between waiting on m_Timer and swinging, with m_PlayState as the switch.
 */
#include "reward/ui/red_hit.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/tween/tween.h"

void RedHit::Play() {
  m_Angle = 0.0f;
  m_Count = 0;
  m_Timer = 0.0f;
  m_Play = true;
  m_PlayState = false;
  ApplyAngle();
  // Ends the earlier pulse so that repeated calls don't stack two tweens.
  engine::DOTween::Kill(gameObject());
  transform().localScale = engine::Vec3::one();
  engine::DOScale(gameObject(), kPulseScale, kPulseSeconds).SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Yoyo);
}

void RedHit::Stop() {
  m_Angle = 0.0f;
  m_Count = 0;
  m_Timer = 0.0f;
  m_Play = false;
  ApplyAngle();
  engine::DOTween::Kill(gameObject());
}

void RedHit::Update() {
  if (!m_Play) return;
  if (!m_PlayState) {
    m_Timer += engine::Time::deltaTime();
    if (m_Timer >= m_WaitingTime) {
      m_Timer = 0.0f;
      m_PlayState = true;
    }
    return;
  }
  if (m_Angle >= m_MaxAnagel) {
    m_ChangeValue = -std::fabs(m_ChangeValue);
    ++m_Count;
  } else if (m_Angle <= m_MinAngle) {
    m_ChangeValue = std::fabs(m_ChangeValue);
    ++m_Count;
  }
  m_Angle += m_ChangeValue;
  // m_Count holds the turning points: with the defaults, a swing from upright ends after four
  // turns, back at 0 degrees, 80 frames in all.
  if (m_Count == 2 * m_Times && std::fabs(m_Angle) < std::fabs(m_ChangeValue)) {
    m_PlayState = false;
    m_Count = 0;
    m_Timer = 0.0f;
  }
  ApplyAngle();
}

void RedHit::ApplyAngle() { transform().localEulerAngles.z = m_Angle; }
