// CopyPool: copies of a template kept for reuse, so that a short-lived effect made many times
// a second (a merge burst, a floating score) is copied once and shown again after it ends.
//
//   CopyPool pool;
//   GameObject* copy = pool.Take(*prototype, parent);   an idle copy under parent, else a new
//                                                       copy (Instantiate); inactive either way
//                                                       when it comes from the pool, as Instantiate
//                                                       leaves it otherwise; nullptr when the
//                                                       copy cannot be made
//   pool.Give(copy)                                     deactivates copy and keeps it for a Take
//   pool.idle()                                         copies waiting
// Copies destroyed by someone else (a scene change) drop out on the way; a kept copy whose
// parent is no longer the one asked for is destroyed instead of reused.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/object.h"

class CopyPool {
 public:
  engine::GameObject* Take(const engine::GameObject& prototype, engine::GameObject* parent);
  void Give(engine::GameObject* copy);
  std::size_t idle() const { return idle_.size(); }

 private:
  std::vector<engine::ObjectRef> idle_;  // top at the back
};
