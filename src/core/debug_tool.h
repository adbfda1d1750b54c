// DebugTool: debug log lines gated by one class-wide switch (on by default).
//
//   DebugTool::Log(text)        plain entry while the switch is on
//   DebugTool::Warning(text)    warning entry while the switch is on
//   DebugTool::Error(text)      error entry while the switch is on
//   DebugTool::SetOpen(on), IsOpen()
#pragma once

#include <atomic>
#include <string_view>

class DebugTool {
 public:
  static void Log(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void SetOpen(bool open) { s_isOpen.store(open); }
  static bool IsOpen() { return s_isOpen.load(); }

 private:
  static inline std::atomic<bool> s_isOpen{true};
};
