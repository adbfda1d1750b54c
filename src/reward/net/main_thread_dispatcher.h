// tovar::MainThreadDispatcher: hands work from any thread to the main thread.
//
//   MainThreadDispatcher::Instance()   the scene object (created on first use, on the main thread)
//   MainThreadDispatcher::Enqueue(action)    any thread: action runs on the main thread at the
//                                      next frame, in posting order
//   MainThreadDispatcher::Enqueue(routine)   any thread: the routine is started on the
//                                      dispatcher's object at the next frame
// Built on the engine's main-thread queue (engine::MainThreadDispatcher); actions posted while no
// engine runs are dropped with a warning.
#pragma once

#include <functional>

#include "core/tovar_singleton_component.h"
#include "engine/core/routine.h"

namespace tovar {

class MainThreadDispatcher : public SingletonComponent<MainThreadDispatcher> {
 public:
  static void Enqueue(std::function<void()> action);
  static void Enqueue(engine::Routine routine);
};

}  // namespace tovar
