/*
 * Pulses an object's scale by one fixed step per frame, turning round at two bounds. Show resets
 * the timers and starts the pulse, and Update counts the delay and then the pulse time. The frame
 * rate sets the speed of the pulse, since only the timers use elapsed time.
 */
#include "feedback/text_tweener.h"

#include "engine/core/runtime.h"

void TextTweener::RemapReferences(const engine::CloneMap& map) { m_Object = map.Map(m_Object); }

engine::GameObject* TextTweener::Target() const { return m_Object ? m_Object : gameObject(); }

void TextTweener::Show(float time, float delay) {
  m_Play = true;
  m_Value = 1.0f;
  m_Time = time;
  m_Delay = delay;
  m_Timer = 0.0f;
  m_DelayTimer = 0.0f;
  Target()->SetActive(true);
}

void TextTweener::Hide() { Target()->SetActive(false); }

void TextTweener::Init() {
  m_Play = false;
  Hide();
}

void TextTweener::Update() {
  if (!m_Play) return;
  const float dt = engine::Time::deltaTime();
  const bool endless = m_Time == -1.0f;
  // The delay is compared before this frame's time is added, so the pulse begins on the frame
  // after the delay is reached; a delay of 0 starts at once.
  m_PlayState = (m_Delay == 0.0f || m_DelayTimer >= m_Delay) && (endless || m_Timer < m_Time);
  m_DelayTimer += dt;
  if (!m_PlayState) return;
  m_Timer += dt;
  // One bounce step per frame.
  if (m_Value > m_MaxValue) {
    // The sign follows from the bound that was passed instead of being flipped, so a value that
    // stays outside for several frames keeps heading back.
    m_ChangeValue = m_ChangeValue > 0.0f ? -m_ChangeValue : m_ChangeValue;
  } else if (m_Value < m_MinValue) {
    m_ChangeValue = m_ChangeValue < 0.0f ? -m_ChangeValue : m_ChangeValue;
  }
  engine::GameObject* target = Target();
  target->transform.localScale = {m_Value, m_Value, m_Value};
  m_Value += m_ChangeValue;
  if (endless || m_Time <= m_Timer) target->transform.localScale = {m_Value, m_Value, m_Value};
}
