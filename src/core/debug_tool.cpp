/*
 * Forwards messages to the engine log at three levels, testing the shared switch on every call.
 */
#include "core/debug_tool.h"

#include "engine/log/log.h"

void DebugTool::Log(std::string_view message) {
  if (IsOpen()) engine::Log::Info(message);
}

void DebugTool::Warning(std::string_view message) {
  if (IsOpen()) engine::Log::Warning(message);
}

void DebugTool::Error(std::string_view message) {
  if (IsOpen()) engine::Log::Error(message);
}
