/*
 * Passes application pauses and resumes to the current run's Adjust SDK, and drops them when no
 * SDK set exists.
 */
#include "engine/analytics/adjust_behaviour.h"

#include "engine/analytics/analytics_sdks.h"

namespace engine::analytics {

void AdjustBehaviour::Awake() { DontDestroyOnLoad(gameObject()); }

void AdjustBehaviour::OnApplicationPause(bool paused) {
  AnalyticsSdks* sdks = AnalyticsSdks::Current();
  if (!sdks) return;
  if (paused) sdks->adjust().OnPause();
  else sdks->adjust().OnResume();
}

}  // namespace engine::analytics
