// A tracker for the tracking hub that keeps every event it is handed, with the game time.
//
//   auto tracker = std::make_shared<testing_support::RecordingTracker>();
//   DataTrackingManager::Instance()->RegisterTracker(tracker);
//   tracker->events, Names(), Named(name), Clear()
//   (each event: name, parameters, label, game time, ad-information parameters, whether a
//   parameter map was given)
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "tracking/data_tracker.h"

namespace testing_support {

struct TrackedEvent {
  std::string name;
  std::map<std::string, std::string> parameters;
  std::string label;
  double time = 0.0;
  std::optional<std::map<std::string, std::string>> atadInfoParameters;
  bool hadParameters = false;  // the map was given (possibly empty)
};

class RecordingTracker : public TovarGames::Tracking::DataTracker {
 public:
  std::vector<TrackedEvent> events;

  void init(const std::string&) override {}
  void login() override {}
  void trackEvent(const std::string& eventName, const std::string& label,
                  const std::optional<TovarGames::Tracking::TrackParameters>& parameters,
                  const std::optional<TovarGames::Tracking::TrackParameters>& atadInfoParameters) override {
    events.push_back({eventName, parameters.value_or(TovarGames::Tracking::TrackParameters{}), label,
                      engine::Time::time(), atadInfoParameters, parameters.has_value()});
  }
  void trackLevel(const std::string&, const std::string&) override {}
  void userSet(const std::string&) override {}

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const TrackedEvent& e : events) names.push_back(e.name);
    return names;
  }
  std::vector<TrackedEvent> Named(const std::string& name) const {
    std::vector<TrackedEvent> found;
    for (const TrackedEvent& e : events)
      if (e.name == name) found.push_back(e);
    return found;
  }
  void Clear() { events.clear(); }
};

}  // namespace testing_support
