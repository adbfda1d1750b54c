// Host calls that answer "" when the host fails, logging "<name> Error <reason>".
#pragma once

#include <exception>
#include <string>

#include "engine/log/log.h"

namespace TovarGames::Utils {

template <class F>
std::string QueryHost(const char* name, F&& call) {
  try {
    return call();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string(name) + " Error " + e.what());
  } catch (...) {
    engine::Log::Warning(std::string(name) + " Error unknown host failure");
  }
  return "";
}

}  // namespace TovarGames::Utils
