/*
 * Pulses the hand's scale between two bounds while m_Play is set, and blinks the highlight with
 * it.
 */
#include "feedback/course.h"

void Course::RemapReferences(const engine::CloneMap& map) {
  m_Finger = map.Map(m_Finger);
  m_Margin = map.Map(m_Margin);
}

void Course::Init() {
  Stop();
  Hide();
}

void Course::Show() {
  if (m_Margin) m_Margin->SetActive(true);
  gameObject()->SetActive(true);
}

void Course::Stop() {
  m_Play = false;
  if (m_Margin) m_Margin->SetActive(false);
}

void Course::Hide() { gameObject()->SetActive(false); }

void Course::Update() {
  if (!m_Play) return;
  // The sign is forced rather than flipped, so a value still out of bounds on the next frame keeps
  // heading back instead of jittering.
  if (m_Value > m_MaxValue) {
    m_ChangeValue = m_ChangeValue > 0.0f ? -m_ChangeValue : m_ChangeValue;
  } else if (m_Value < m_MinValue) {
    m_ChangeValue = m_ChangeValue < 0.0f ? -m_ChangeValue : m_ChangeValue;
  }
  if (m_Finger) m_Finger->transform.localScale = {m_Value, m_Value, m_Value};
  if (m_Margin) m_Margin->SetActive(m_Value > (m_MinValue + m_MaxValue) * 0.5f);
  m_Value += m_ChangeValue;
}
