// IGameConfig: what library code (loader, ads, trackers, error reports) reads of a
// configuration record without knowing the game's record type.
//
//   getUserLabel()                  label of this entry in its group
//   getLabelRatio()                 weight (out of 100) of this entry for unlabelled players
//   getAdLoadInterval()             seconds between automatic ad preloads; <= 0: once only
//   shouldPreloadAdBeforeShow(), shouldPreloadAdAfterClose(), shouldPreLoadBeforeCheck()
//   shouldOpenErrorReport(), shouldOpenDataTracker(), shouldOpenDataTrackerBase(),
//   shouldOpenThinkingDataTracker(), shouldOpenADManualLoad()
//   getShowAtadInfoParameters(), getAtadInfoParameters()
//   getReenterAdTime()              minutes between re-entry splash ads
//   getInterstitialMinInterval()    interstitial pacing: least seconds between two; <= 0: off
//   getInterstitialAfterRewardInterval()   least seconds from the end of a reward video to an
//                                   interstitial; <= 0: off
#pragma once

#include <string>
#include <vector>

namespace TovarGames::Config {

class IGameConfig {
 public:
  virtual ~IGameConfig() = default;

  virtual std::string getUserLabel() const = 0;
  virtual int getLabelRatio() const = 0;
  virtual int getAdLoadInterval() const = 0;
  virtual bool shouldPreloadAdBeforeShow() const = 0;
  virtual bool shouldPreloadAdAfterClose() const = 0;
  virtual bool shouldPreLoadBeforeCheck() const = 0;
  virtual bool shouldOpenErrorReport() const = 0;
  virtual bool shouldOpenDataTracker() const = 0;
  virtual bool shouldOpenDataTrackerBase() const = 0;
  virtual bool shouldOpenThinkingDataTracker() const = 0;
  virtual bool shouldOpenADManualLoad() const = 0;
  virtual bool getShowAtadInfoParameters() const = 0;
  virtual std::vector<std::string> getAtadInfoParameters() const = 0;
  virtual int getReenterAdTime() const = 0;
  virtual int getInterstitialMinInterval() const = 0;
  virtual int getInterstitialAfterRewardInterval() const = 0;
};

}  // namespace TovarGames::Config
