// ObjectPool: the pool of landing effects; PooledObject marks an object that a pool made.
//
//   ObjectPool::Instance()   (tovar SingletonComponent)
//   prefab, initialSize      template of the effect and objects made at start (scene data)
//   Start()                  makes initialSize inactive objects and stacks them
//   GetObject()              pops an object (a new one when the stack is empty), activates it;
//                            nullptr (logged) when there is no template
//   ReturnObject(obj)        deactivates obj; stacks it unless the stack already holds it
//   Reset()                  returns every active pooled object below the pool's object
// Objects destroyed by someone else simply drop out of the stack.
#pragma once

#include <memory>
#include <vector>

#include "core/tovar_singleton_component.h"
#include "engine/core/object.h"

class ObjectPool : public tovar::SingletonComponent<ObjectPool> {
 public:
  std::shared_ptr<engine::GameObject> prefab;   // template of the landing effect (scene)
  int initialSize = 0;                          // objects made at start (scene)
  std::vector<engine::ObjectRef> instances;     // stack of inactive objects, top at the back

  void Start() override;
  engine::GameObject* GetObject();
  void ReturnObject(engine::GameObject* obj);
  void Reset();

 private:
  engine::GameObject* CreateObject();
};

class PooledObject : public engine::Behaviour<PooledObject> {
 public:
  engine::Ref<ObjectPool> pool;  // the pool that made the object (empty once it is gone)
};
