// engine/analytics/adjust_behaviour: the Adjust SDK's component, on the scene object "Adjust".
//
//   engine::CreateObject("Adjust")->AddComponent<engine::analytics::AdjustBehaviour>();
// Keeps its object across scene loads and tells the run's Adjust (AnalyticsSdks::Current())
// when the application is paused (OnPause) and resumed (OnResume).
#pragma once

#include "engine/core/object.h"

namespace engine::analytics {

class AdjustBehaviour : public Behaviour<AdjustBehaviour> {
 public:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
};

}  // namespace engine::analytics
