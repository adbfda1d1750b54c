/*
 * Works out how long an interstitial must still wait: each rule gives its remainder and the longer
 * one wins.
 */
#include "ads/interstitial_pacing.h"

#include <algorithm>

namespace TovarGames::ad {
namespace {

double Left(double since, int interval, double now) {
  // A negative since means the event has not happened yet.
  if (interval <= 0 || since < 0.0) return 0.0;
  // With since 100 and interval 30, now 110 gives 20 and now 135 gives 0.
  return std::max(0.0, since + interval - now);
}

}  // namespace

void InterstitialPacing::Configure(int minIntervalSeconds, int afterRewardSeconds) {
  minInterval_ = std::max(0, minIntervalSeconds);
  afterReward_ = std::max(0, afterRewardSeconds);
}

double InterstitialPacing::SecondsToWait(double now) const {
  return std::max(Left(lastInterstitial_, minInterval_, now), Left(lastRewardEnd_, afterReward_, now));
}

}  // namespace TovarGames::ad
