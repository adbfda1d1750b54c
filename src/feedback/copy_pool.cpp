/*
 * Keeps deactivated copies on a stack: Take pops until one fits the requested parent, and Give
 * pushes a copy back once, skipping null, destroyed or already kept ones.
 */
#include "feedback/copy_pool.h"

engine::GameObject* CopyPool::Take(const engine::GameObject& prototype, engine::GameObject* parent) {
  while (!idle_.empty()) {
    engine::GameObject* copy = idle_.back().get();
    idle_.pop_back();
    if (!copy) continue;
    if (copy->parent() == parent) return copy;
    engine::Destroy(copy);
  }
  return engine::Instantiate(prototype, parent);
}

void CopyPool::Give(engine::GameObject* copy) {
  if (!copy || copy->destroyed()) return;
  copy->SetActive(false);
  for (const engine::ObjectRef& kept : idle_)
    if (kept.get() == copy) return;
  idle_.emplace_back(copy);
}
