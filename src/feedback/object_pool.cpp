/*
 * Recycles copies of one template through a stack of inactive objects. Start fills the stack,
 * GetObject takes from its top or makes a new copy, and ReturnObject deactivates and stacks the
 * object again, so the pool grows with demand and has no upper limit. Objects handed out are not
 * listed anywhere; Reset finds them by their PooledObject mark among the children.
 */
#include "feedback/object_pool.h"

#include <algorithm>

#include "engine/log/log.h"

void ObjectPool::Start() {
  for (int i = 0; i < initialSize; ++i) {
    engine::GameObject* obj = CreateObject();
    if (!obj) return;
    obj->SetActive(false);
    instances.emplace_back(obj);
  }
}

engine::GameObject* ObjectPool::CreateObject() {
  if (!prefab) {
    engine::Log::Error("ObjectPool: no template object");
    return nullptr;
  }
  engine::GameObject* obj = engine::Instantiate(*prefab, gameObject());
  if (!obj) return nullptr;
  PooledObject* pooled = obj->GetComponent<PooledObject>();
  if (!pooled) pooled = obj->AddComponent<PooledObject>();
  pooled->pool = this;
  return obj;
}

engine::GameObject* ObjectPool::GetObject() {
  engine::GameObject* obj = nullptr;
  // Objects destroyed elsewhere drop out on the way.
  while (!obj && !instances.empty()) {
    obj = instances.back().get();
    instances.pop_back();
  }
  if (!obj) obj = CreateObject();
  if (obj) obj->SetActive(true);
  return obj;
}

void ObjectPool::ReturnObject(engine::GameObject* obj) {
  if (!obj || obj->destroyed()) return;
  obj->SetActive(false);
  // An object returned twice must not be stacked twice, or two later GetObject calls would hand
  // out the same one.
  const bool held = std::any_of(instances.begin(), instances.end(),
                                [obj](const engine::ObjectRef& ref) { return ref.get() == obj; });
  if (!held) instances.emplace_back(obj);
}

void ObjectPool::Reset() {
  // Active objects are gathered first and returned afterwards, so nothing is deactivated during
  // the walk over the children.
  std::vector<engine::GameObject*> active;
  for (PooledObject* pooled : gameObject()->GetComponentsInChildren<PooledObject>(true))
    if (pooled->gameObject()->activeSelf()) active.push_back(pooled->gameObject());
  for (engine::GameObject* obj : active) ReturnObject(obj);
}
