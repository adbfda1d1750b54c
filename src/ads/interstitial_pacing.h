// TovarGames::ad::InterstitialPacing: an optional rule against ad fatigue, switched on by the
// configuration (off by default): no interstitial within minInterval seconds of the last one,
// nor within afterReward seconds of the end of a reward video. Times are the engine's
// unscaled time in seconds.
//
//   pacing.Configure(minInterval, afterReward)   <= 0 switches that part off
//   enabled()                    either part is on
//   SecondsToWait(now)           0 when an interstitial may show now
//   InterstitialShown(now), RewardVideoEnded(now)
#pragma once

namespace TovarGames::ad {

class InterstitialPacing {
 public:
  void Configure(int minIntervalSeconds, int afterRewardSeconds);
  bool enabled() const { return minInterval_ > 0 || afterReward_ > 0; }
  double SecondsToWait(double now) const;
  void InterstitialShown(double now) { lastInterstitial_ = now; }
  void RewardVideoEnded(double now) { lastRewardEnd_ = now; }

 private:
  int minInterval_ = 0;
  int afterReward_ = 0;
  double lastInterstitial_ = kNever;
  double lastRewardEnd_ = kNever;
  static constexpr double kNever = -1.0;
};

}  // namespace TovarGames::ad
