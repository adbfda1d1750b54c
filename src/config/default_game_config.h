// DefaultGameConfig: the base configuration record; every key optional, absent keys keep
// the defaults below.
//
//   userLabel "UserA", labelRatio 100, adLoadInterval 4 (s), preloadAdBeforeShow,
//   preloadAdAfterClose, preloadBeforeCheck, openErrorReport, openDataTracker,
//   openDataTrackerBase, openThinkingDataTracker, openManualADLoad, showAtadInfoParameters
//   (all false), atadInfoParameters (none), ReenterAdTime 3 (min),
//   interstitialMinInterval, interstitialAfterRewardInterval (0 s: no interstitial pacing)
//   FromJson(obj) / ToJson()        JSON keys are the field names
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/i_game_config.h"
#include "core/json_fields.h"

namespace TovarGames::Config {

// Holds one configuration entry as plain fields that start at usable defaults, fills them from
// JSON and exposes them through the IGameConfig getters. One field table drives both reading and
// writing, so the two directions use the same keys. ConfigManager hands out a default-constructed
// record until an entry is chosen, so for a record built on this class the initial values here are
// what the game runs on until then.
class DefaultGameConfig : public IGameConfig {
 public:
  // ConfigManager saves the chosen entry's label in the player preferences, so renaming a label
  // affects players who already have the old one stored.
  std::string userLabel = "UserA";
  int labelRatio = 100;
  int adLoadInterval = 4;
  bool preloadAdBeforeShow = false;
  bool preloadAdAfterClose = false;
  bool preloadBeforeCheck = false;
  bool openErrorReport = false;
  bool openDataTracker = false;
  bool openDataTrackerBase = false;
  bool openThinkingDataTracker = false;
  bool openManualADLoad = false;
  std::vector<std::string> atadInfoParameters;
  bool showAtadInfoParameters = false;
  // Counted in minutes, while the ad intervals in this record are in seconds.
  int ReenterAdTime = 3;
  int interstitialMinInterval = 0;
  int interstitialAfterRewardInterval = 0;

  // Self is deduced as const when writing and non-const when reading, which lets one table serve
  // both. A new setting needs a line here as well as a member, or it is neither read nor written.
  // The quoted names are the keys of the configuration files, so changing one stops existing files
  // from setting that field.
  template <class Self, class F>
  static void Fields(Self& self, F&& field) {
    field("userLabel", self.userLabel);
    field("labelRatio", self.labelRatio);
    field("adLoadInterval", self.adLoadInterval);
    field("preloadAdBeforeShow", self.preloadAdBeforeShow);
    field("preloadAdAfterClose", self.preloadAdAfterClose);
    field("preloadBeforeCheck", self.preloadBeforeCheck);
    field("openErrorReport", self.openErrorReport);
    field("openDataTracker", self.openDataTracker);
    field("openDataTrackerBase", self.openDataTrackerBase);
    field("openThinkingDataTracker", self.openThinkingDataTracker);
    field("openManualADLoad", self.openManualADLoad);
    field("atadInfoParameters", self.atadInfoParameters);
    field("showAtadInfoParameters", self.showAtadInfoParameters);
    field("ReenterAdTime", self.ReenterAdTime);
    field("interstitialMinInterval", self.interstitialMinInterval);
    field("interstitialAfterRewardInterval", self.interstitialAfterRewardInterval);
  }
  // *this has the type DefaultGameConfig here, so the base table is used. A derived record with
  // extra fields needs its own Fields, FromJson and ToJson, and its table must cover the base
  // fields too.
  void FromJson(const nlohmann::json& obj) { JsonFields::ReadRecord(obj, *this); }
  nlohmann::json ToJson() const { return JsonFields::WriteRecord(*this); }

  std::string getUserLabel() const override { return userLabel; }
  // The number getters return the stored value without clamping, so a zero or negative setting
  // reaches the caller as it is.
  int getLabelRatio() const override { return labelRatio; }
  int getAdLoadInterval() const override { return adLoadInterval; }
  bool shouldPreloadAdBeforeShow() const override { return preloadAdBeforeShow; }
  bool shouldPreloadAdAfterClose() const override { return preloadAdAfterClose; }
  bool shouldPreLoadBeforeCheck() const override { return preloadBeforeCheck; }
  bool shouldOpenErrorReport() const override { return openErrorReport; }
  bool shouldOpenDataTracker() const override { return openDataTracker; }
  bool shouldOpenDataTrackerBase() const override { return openDataTrackerBase; }
  bool shouldOpenThinkingDataTracker() const override { return openThinkingDataTracker; }
  bool shouldOpenADManualLoad() const override { return openManualADLoad; }
  bool getShowAtadInfoParameters() const override { return showAtadInfoParameters; }
  // Returns a copy, so a caller may change or keep the list without affecting the record.
  std::vector<std::string> getAtadInfoParameters() const override { return atadInfoParameters; }
  int getReenterAdTime() const override { return ReenterAdTime; }
  int getInterstitialMinInterval() const override { return interstitialMinInterval; }
  int getInterstitialAfterRewardInterval() const override { return interstitialAfterRewardInterval; }
};

}  // namespace TovarGames::Config
