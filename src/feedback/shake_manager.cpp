/*
 * Shakes the object's position and, once the tween completes, sets it back to the local position
 * stored in OnAwake.
 */
#include "feedback/shake_manager.h"

#include "engine/tween/tween.h"

void ShakeManager::OnAwake() { m_DefPos = transform().localPosition; }

void ShakeManager::DoShake() {
  engine::DOShakePosition(gameObject(), m_ShakeTime, m_ShakeValue, 10, 90.0f, false, true).OnComplete([this] {
    transform().localPosition = m_DefPos;
  });
}
