#include "tracking/data_tracking_manager.h"

#include <exception>
#include <typeinfo>

#include "config/app_config.h"
#include "engine/core/guarded_call.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "platform/game_utils.h"

namespace TovarGames::Tracking {

using TovarGames::Utils::GameUtils;

template <class F>
void DataTrackingManager::ForEachTracker(F&& fn) {
  // A copy: a tracker may register another while being called.
  const auto trackers = _dataTrackers;
  for (const auto& entry : trackers) {
    const std::shared_ptr<DataTracker>& tracker = entry.second;
    engine::GuardedCall([&] { fn(*tracker); }, [&](const std::exception* e) {
      engine::Log::Error("Tracker [" + engine::DemangledTypeName(typeid(*tracker)) + "] failed" +
                         (e ? std::string(": ") + e->what() : ""));
    });
  }
}

void DataTrackingManager::Init(const TovarGames::Config::AppConfig& config) {
  appConfig = &config;
  trackEvent("EnterGame", TrackParameters{{"ScreenWidth", std::to_string(engine::Screen::width())},
                                          {"ScreenHeight", std::to_string(engine::Screen::height())}});
}

void DataTrackingManager::RegisterTracker(std::shared_ptr<DataTracker> dataTracker) {
  if (!dataTracker) return;
  const std::type_index type(typeid(*dataTracker));
  for (const auto& entry : _dataTrackers) {
    if (entry.first == type) {
      engine::Log::Error("Tracker [" + engine::DemangledTypeName(typeid(*dataTracker)) + "] has been registered!");
      return;
    }
  }
  _dataTrackers.emplace_back(type, std::move(dataTracker));
}

void DataTrackingManager::trackEvent(const std::string& eventName, const std::optional<TrackParameters>& parameters,
                                     const std::optional<TrackParameters>& atadInfoParameters) {
  const std::string json = parameters ? GameUtils::DictionaryToJson(*parameters) : "";
  engine::Log::Info("+++++++++++++++++++++trackEvent:" + eventName + ", jsonParams:" + json);
  const std::string label = GameUtils::GetUserLabel();
  ForEachTracker([&](DataTracker& tracker) { tracker.trackEvent(eventName, label, parameters, atadInfoParameters); });
}

void DataTrackingManager::userSet(const TrackParameters& parameters) {
  const std::string json = GameUtils::DictionaryToJson(parameters);
  engine::Log::Info("+++++++++++++++++++++userSet, jsonParams:" + json);
  ForEachTracker([&](DataTracker& tracker) { tracker.userSet(json); });
}

void DataTrackingManager::login() {
  ForEachTracker([](DataTracker& tracker) {
    engine::Log::Info("+++++++++++++++++++++login");
    tracker.login();
  });
}

void DataTrackingManager::trackLevel(const std::string& type, const std::string& level) {
  ForEachTracker([&](DataTracker& tracker) { tracker.trackLevel(type, level); });
}

}  // namespace TovarGames::Tracking
