// DebugManager: the game's debug log gate; writes only while DEBUG is set.
//
//   DebugManager::Instance()->Log(text)       plain entry when DEBUG
//   DebugManager::Instance()->LogError(text)  error entry when DEBUG
#pragma once

#include <string_view>

#include "core/single_instance.h"

class DebugManager : public SingleInstance<DebugManager> {
 public:
  bool DEBUG = false;
  void Log(std::string_view message) const;
  void LogError(std::string_view message) const;
};
