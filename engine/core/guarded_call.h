// engine/core/guarded_call: the one catch-all. Runs a callback, and what escapes it is logged
// (or handed to the caller's handler) instead of crossing into the caller.
//
//   engine::GuardedCall([&] { c->Update(); });      escaped exceptions go to Log::Exception as
//                                                   "Type: message" ("unknown exception" for a
//                                                   thrown value that is no std::exception)
//   engine::GuardedCall(fn, [](const std::exception* e) { ... });
//                                                   the handler gets the exception, or nullptr for
//                                                   a thrown value that is no std::exception
//   Both answer true when fn ran to its end.
//   engine::LogEscapedException(error)              the default log line for a stored exception
#pragma once

#include <exception>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/core/object.h"
#include "engine/log/log.h"

namespace engine {

template <class F, class OnError>
bool GuardedCall(F&& fn, OnError&& onError) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    onError(&e);
  } catch (...) {
    onError(static_cast<const std::exception*>(nullptr));
  }
  return false;
}

inline void LogEscaped(const std::exception* e) {
  Log::Exception(e ? DemangledTypeName(typeid(*e)) + ": " + e->what() : std::string("unknown exception"));
}

template <class F>
bool GuardedCall(F&& fn) {
  return GuardedCall(std::forward<F>(fn), LogEscaped);
}

// Logs an exception kept from elsewhere (a routine's frame) as GuardedCall does.
inline void LogEscapedException(std::exception_ptr error) {
  GuardedCall([&] { std::rethrow_exception(error); });
}

}  // namespace engine
