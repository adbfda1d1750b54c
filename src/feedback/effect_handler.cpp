/*
 * Counts the seconds since activation, then returns the object to its pool, or just deactivates it
 * when it has none.
 */
#include "feedback/effect_handler.h"

#include "engine/core/runtime.h"
#include "feedback/object_pool.h"

void EffectHandler::Update() {
  elapsed_ += engine::Time::deltaTime();
  if (elapsed_ < m_Duration) return;
  PooledObject* pooled = gameObject()->GetComponent<PooledObject>();
  if (ObjectPool* pool = pooled ? pooled->pool.get() : nullptr) {
    pool->ReturnObject(gameObject());
  } else {
    gameObject()->SetActive(false);
  }
}
