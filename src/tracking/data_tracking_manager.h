// TovarGames::Tracking::DataTrackingManager: the analytics hub (first version: the
// registered trackers and the start event; the outside SDK stand-ins come with the tracking
// subsystem).
//
//   DataTrackingManager::Instance()           found or created; survives scene loads
//   Init(appConfig)                           keeps the configuration, reports "EnterGame"
//                                             with "ScreenWidth" / "ScreenHeight"
//   RegisterTracker(tracker)                  one tracker per concrete type; a second is refused
//                                             ("Tracker [T] has been registered!")
//   trackEvent(name[, parameters[, atadInfoParameters]])   every tracker, in registration order,
//                                             with the stored user label
//   userSet(parameters), login(), trackLevel(type, level)  every tracker
// A tracker's failure is logged as an error and the next tracker still runs.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/singleton_component.h"
#include "tracking/data_tracker.h"

namespace TovarGames::Config {
class AppConfig;
}

namespace TovarGames::Tracking {

class DataTrackingManager : public TovarGames::Singleton::SingletonComponent<DataTrackingManager> {
 public:
  const TovarGames::Config::AppConfig* appConfig = nullptr;

  void Init(const TovarGames::Config::AppConfig& config);
  void RegisterTracker(std::shared_ptr<DataTracker> dataTracker);
  void trackEvent(const std::string& eventName, const std::optional<TrackParameters>& parameters = std::nullopt,
                  const std::optional<TrackParameters>& atadInfoParameters = std::nullopt);
  void userSet(const TrackParameters& parameters);
  void login();
  void trackLevel(const std::string& type, const std::string& level);

 private:
  template <class F>
  void ForEachTracker(F&& fn);

  std::vector<std::pair<std::type_index, std::shared_ptr<DataTracker>>> _dataTrackers;
};

}  // namespace TovarGames::Tracking
