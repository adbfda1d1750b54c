/*
 * Forwards messages to the engine log only while DEBUG is true.
 */
#include "core/debug_manager.h"

#include "engine/log/log.h"

void DebugManager::Log(std::string_view message) const {
  if (DEBUG) engine::Log::Info(message);
}

void DebugManager::LogError(std::string_view message) const {
  if (DEBUG) engine::Log::Error(message);
}
