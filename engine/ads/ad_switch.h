// engine/ads/ad_switch: the runtime switch of the desktop ad network, as the development
// server's "/admin/ads" keeps it and the network reads it before each load. Depends on the
// JSON library only, so the server builds it too.
//
//   {"fill": "config" | "always" | "never" | "fail", "errorCode": N, "latencyMs": N}
//   config: the network's own settings; always: every load fills; never: every load fails with
//   the no-fill code 204; fail: every load fails with errorCode. latencyMs >= 0 replaces the
//   settings' latency ("slow"); -1 keeps it.
//
//   AdSwitch::Parse(text, base, &why)   base with the keys of text applied; nullopt (why set)
//                                       when text is not such an object (bounded: 4 KiB, depth 4)
//   AdSwitch::ParseFill(name), FillName(fill), sw.ToJson()
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ads/ad_error_codes.h"

namespace engine {

enum class AdFill { Config, Always, Never, Fail };

struct AdSwitch {
  static constexpr std::size_t kMaxBytes = 4096;
  static constexpr int kMaxLatencyMs = 600000;

  AdFill fill = AdFill::Config;
  int errorCode = AdErrorCode::kNoFill;
  int latencyMs = -1;  // -1: the settings' latency

  static std::optional<AdSwitch> Parse(std::string_view text, const AdSwitch& base, std::string* why = nullptr);
  static std::optional<AdFill> ParseFill(std::string_view name);
  static const char* FillName(AdFill fill);
  nlohmann::json ToJson() const;
  bool operator==(const AdSwitch&) const = default;
};

}  // namespace engine
