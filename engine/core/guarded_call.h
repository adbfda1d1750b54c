// engine/core/guarded_call: runs a game callback, logging what escapes it.
//
//   engine::GuardedCall([&] { c->Update(); });   exceptions go to Log::Exception
#pragma once

#include <exception>
#include <string>
#include <typeinfo>

#include "engine/core/object.h"
#include "engine/log/log.h"

namespace engine {

// Logs an escaped exception as "Type: message".
inline void LogEscapedException(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Exception(DemangledTypeName(typeid(e)) + ": " + e.what());
  } catch (...) {
    Log::Exception("unknown exception");
  }
}

template <class F>
void GuardedCall(F&& fn) {
  try {
    fn();
  } catch (...) {
    LogEscapedException(std::current_exception());
  }
}

}  // namespace engine
