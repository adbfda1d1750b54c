// TovarGames::Tracking::DataTracker: a tracker the hub fans events out to.
//
//   init(parameters)                                        start with a parameter text
//   login()
//   trackEvent(eventName, label, parameters, atadInfoParameters)   either map may be absent
//   trackLevel(type, level)
//   userSet(parameters)                                     a JSON object text
#pragma once

#include <map>
#include <optional>
#include <string>

namespace TovarGames::Tracking {

using TrackParameters = std::map<std::string, std::string>;

class DataTracker {
 public:
  virtual ~DataTracker() = default;
  virtual void init(const std::string& parameters) = 0;
  virtual void login() = 0;
  virtual void trackEvent(const std::string& eventName, const std::string& label,
                          const std::optional<TrackParameters>& parameters,
                          const std::optional<TrackParameters>& atadInfoParameters) = 0;
  virtual void trackLevel(const std::string& type, const std::string& level) = 0;
  virtual void userSet(const std::string& parameters) = 0;
};

}  // namespace TovarGames::Tracking
