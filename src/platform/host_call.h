// Host calls that answer "" when the host fails, logging "<name> Error <reason>".
#pragma once

#include <exception>
#include <string>

#include "engine/core/guarded_call.h"
#include "engine/log/log.h"

namespace TovarGames::Utils {

template <class F>
std::string QueryHost(const char* name, F&& call) {
  std::string answer;
  engine::GuardedCall([&] { answer = call(); }, [&](const std::exception* e) {
    engine::Log::Warning(std::string(name) + " Error " + (e ? e->what() : "unknown host failure"));
  });
  return answer;
}

}  // namespace TovarGames::Utils
