// engine/ads/ad_network_settings: how the desktop ad network behaves.
//
// AdNetworkSettings, read from a JSON object (the extra parameter "desktop_network"); absent
// keys keep the defaults, a key of the wrong type or out of range is logged and keeps its
// default:
//   latencyMs              0..600000      800    a load answers this long after it was asked for
//   fillRate               0..1           1      share of loads that fill
//   errorCodes             1..16 ints     [204]  what failed loads report, in turn
//   expirySeconds          1..86400       3600   a loaded ad not shown by then expires and reloads
//   rewardVideoSeconds     0.5..600       10     length of a reward video; the reward is granted
//                                                at its end only
//   rewardCloseAfterSeconds 0..600        3      the reward video's close button appears then
//                                                (closing before the end grants nothing)
//   interstitialCloseAfterSeconds 0..600  3      the interstitial's close button appears then
//   switchUrl              http(s) URL    ""     the runtime switch, read before each load ("": none)
//   seed                   integer >= 0   0      fill draws (0: from the clock)
//
// The runtime switch that overrides these is AdSwitch (ad_switch.h).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/ad_switch.h"

namespace engine {

struct AdNetworkSettings {
  static constexpr const char* kExtraParameter = "desktop_network";  // SetExtraParameter key
  static constexpr int kMaxLatencyMs = AdSwitch::kMaxLatencyMs;
  static constexpr int kMaxExpirySeconds = 86400;
  static constexpr float kMaxAdSeconds = 600.0f;
  static constexpr float kMinRewardVideoSeconds = 0.5f;
  static constexpr std::size_t kMaxErrorCodes = 16;

  int latencyMs = 800;
  double fillRate = 1.0;
  std::vector<int> errorCodes{AdErrorCode::kNoFill};
  int expirySeconds = 3600;
  float rewardVideoSeconds = 10.0f;
  float rewardCloseAfterSeconds = 3.0f;
  float interstitialCloseAfterSeconds = 3.0f;
  std::string switchUrl;
  std::uint64_t seed = 0;

  // Each problem is logged as a warning naming the key.
  static AdNetworkSettings FromJson(const nlohmann::json& obj);
  // The extra parameter's text; unparsable or too deep: logged, the defaults.
  static AdNetworkSettings FromText(std::string_view text);
  nlohmann::json ToJson() const;
};

}  // namespace engine
