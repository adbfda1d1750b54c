/*
 * Forwards actions to the engine's main-thread queue and starts routines there on the singleton
 * component.
 */
#include "reward/net/main_thread_dispatcher.h"

#include <memory>

#include "engine/threads/main_thread_dispatcher.h"

namespace tovar {

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
  if (action) engine::MainThreadDispatcher::Post(std::move(action));
}

void MainThreadDispatcher::Enqueue(engine::Routine routine) {
  // Held through a shared pointer so that copies of the closure share one routine instead of
  // copying it.
  auto held = std::make_shared<engine::Routine>(std::move(routine));
  engine::MainThreadDispatcher::Post([held] {
    if (MainThreadDispatcher* dispatcher = Instance()) dispatcher->StartCoroutine(std::move(*held));
  });
}

}  // namespace tovar
