/*
 * Tracks the set of analytics SDKs built last and gives the names of Adjust's environments and log
 * levels.
 */
#include "engine/analytics/analytics_sdks.h"

namespace engine::analytics {
namespace {

AnalyticsSdks* g_current = nullptr;

}  // namespace

AnalyticsSdks::AnalyticsSdks() { g_current = this; }

AnalyticsSdks::~AnalyticsSdks() {
  // With A built before B, destroying A leaves B current, while destroying B leaves none, even if
  // A still lives.
  if (g_current == this) g_current = nullptr;
}

AnalyticsSdks* AnalyticsSdks::Current() { return g_current; }

const char* AdjustEnvironmentName(AdjustEnvironment environment) {
  return environment == AdjustEnvironment::Production ? "production" : "sandbox";
}

const char* AdjustLogLevelName(AdjustLogLevel level) {
  switch (level) {
    case AdjustLogLevel::Verbose: return "verbose";
    case AdjustLogLevel::Debug: return "debug";
    case AdjustLogLevel::Info: return "info";
    case AdjustLogLevel::Warn: return "warn";
    case AdjustLogLevel::Error: return "error";
    case AdjustLogLevel::Assert: return "assert";
    case AdjustLogLevel::Suppress: return "suppress";
  }
  // Reached for a value outside the enum.
  return "info";
}

}  // namespace engine::analytics
