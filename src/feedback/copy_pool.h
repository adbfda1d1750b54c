// CopyPool: copies of a template kept for reuse, so that a short-lived effect made many times
// a second (a merge burst, a floating score) is copied once and shown again after it ends.
//
//   CopyPool<Parts> pool;
//   CopyPool<Parts>::Handle copy = pool.Take(*prototype, parent, find);
//                                  an idle copy under parent, else a new copy (Instantiate) whose
//                                  parts find(GameObject&) -> Parts looks up once; inactive when it
//                                  comes from the pool, as Instantiate leaves it otherwise; empty
//                                  when the copy cannot be made
//   copy->object, copy->parts      the copy (a weak handle) and what find found in it
//   pool.Give(copy)                deactivates the copy and keeps it for a Take
//   pool.idle()                    copies waiting
// A handle is shared (small enough for a callback to carry without an allocation). Copies
// destroyed by someone else (a scene change) drop out on the way; a kept copy whose parent is
// no longer the one asked for is destroyed instead of reused.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/object.h"

template <class Parts>
class CopyPool {
 public:
  struct Copy {
    engine::ObjectRef object;
    Parts parts;
  };
  using Handle = std::shared_ptr<Copy>;

  template <class Find>
  Handle Take(const engine::GameObject& prototype, engine::GameObject* parent, Find&& find) {
    while (!idle_.empty()) {
      Handle copy = std::move(idle_.back());
      idle_.pop_back();
      engine::GameObject* object = copy->object.get();
      if (!object) continue;
      if (object->parent() == parent) return copy;
      engine::Destroy(object);
    }
    engine::GameObject* object = engine::Instantiate(prototype, parent);
    if (!object) return nullptr;
    return std::make_shared<Copy>(Copy{engine::ObjectRef(object), find(*object)});
  }

  void Give(const Handle& copy) {
    engine::GameObject* object = copy ? copy->object.get() : nullptr;
    if (!object) return;
    object->SetActive(false);
    for (const Handle& kept : idle_)
      if (kept == copy) return;
    idle_.push_back(copy);
  }

  std::size_t idle() const { return idle_.size(); }

 private:
  std::vector<Handle> idle_;  // top at the back
};
