/*
 * Turns untrusted JSON text into a complete settings object, whatever the input holds. FromText
 * bounds the size and nesting, then hands the parsed value to FromJson, which starts from the
 * defaults and overwrites a field only when its key passes its check. One bad key therefore costs
 * only that key, with a warning, and neither function reports failure to its caller. ToJson writes
 * the same keys back.
 */
#include "engine/ads/ad_network_settings.h"

#include <cmath>
#include <limits>

#include "engine/json/bounded_json.h"
#include "engine/log/log.h"

namespace engine {
namespace {

constexpr std::size_t kSettingsMaxBytes = 16 * 1024;
constexpr int kSettingsMaxDepth = 8;

void Warn(std::string_view key, std::string_view expected) {
  Log::Warning("Ad network settings: \"" + std::string(key) + "\" must be " + std::string(expected) +
               "; the default is kept");
}

// obj[key] as an integer in [lo, hi]; nullopt (warned when present) otherwise.
std::optional<long long> IntIn(const nlohmann::json& obj, const char* key, long long lo, long long hi) {
  // A null value counts as absent: the default stays and nothing is logged.
  const auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return std::nullopt;
  if (std::optional<long long> v = JsonIntegerIn(*it, lo, hi)) return v;
  Warn(key, "an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
  return std::nullopt;
}

std::optional<double> NumberIn(const nlohmann::json& obj, const char* key, double lo, double hi) {
  const auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return std::nullopt;
  if (it->is_number()) {
    const double v = it->get<double>();
    // The range check is inclusive at both ends; NaN and infinity are refused.
    if (std::isfinite(v) && v >= lo && v <= hi) return v;
  }
  Warn(key, "a number from " + std::to_string(lo) + " to " + std::to_string(hi));
  return std::nullopt;
}

bool IsWebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

AdNetworkSettings AdNetworkSettings::FromJson(const nlohmann::json& obj) {
  AdNetworkSettings s;
  if (!obj.is_object()) {
    // Null means that no settings were given, so only other non-object values are worth a warning.
    if (!obj.is_null()) Log::Warning("Ad network settings: expected a JSON object; the defaults are used");
    return s;
  }
  if (auto v = IntIn(obj, "latencyMs", 0, kMaxLatencyMs)) s.latencyMs = static_cast<int>(*v);
  if (auto v = NumberIn(obj, "fillRate", 0.0, 1.0)) s.fillRate = *v;
  if (const auto it = obj.find("errorCodes"); it != obj.end() && !it->is_null()) {
    std::vector<int> codes;
    if (it->is_array() && !it->empty() && it->size() <= kMaxErrorCodes) {
      for (const auto& code : *it) {
        const auto v = JsonIntegerIn(code, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        // Stopping at the first bad entry leaves codes shorter than the list, which the size
        // comparison below detects. The list is taken whole or not at all: [204, "x", 5] yields
        // one code against three entries, so the default list is kept.
        if (!v) break;
        codes.push_back(static_cast<int>(*v));
      }
    }
    if (!codes.empty() && codes.size() == it->size()) {
      s.errorCodes = std::move(codes);
    } else {
      Warn("errorCodes", "a list of 1 to " + std::to_string(kMaxErrorCodes) + " integers");
    }
  }
  if (auto v = IntIn(obj, "expirySeconds", 1, kMaxExpirySeconds)) s.expirySeconds = static_cast<int>(*v);
  if (auto v = NumberIn(obj, "rewardVideoSeconds", kMinRewardVideoSeconds, kMaxAdSeconds))
    s.rewardVideoSeconds = static_cast<float>(*v);
  // Not checked against rewardVideoSeconds: a value longer than the video is accepted, and the
  // overlay then becomes closable when the reward is granted.
  if (auto v = NumberIn(obj, "rewardCloseAfterSeconds", 0.0, kMaxAdSeconds))
    s.rewardCloseAfterSeconds = static_cast<float>(*v);
  if (auto v = NumberIn(obj, "interstitialCloseAfterSeconds", 0.0, kMaxAdSeconds))
    s.interstitialCloseAfterSeconds = static_cast<float>(*v);
  if (const auto it = obj.find("switchUrl"); it != obj.end() && !it->is_null()) {
    if (it->is_string() && (it->get<std::string>().empty() || IsWebAddress(it->get<std::string>()))) {
      s.switchUrl = it->get<std::string>();
    } else {
      Warn("switchUrl", "an http or https address");
    }
  }
  // The upper limit is that of the signed type used for reading, so the cast to unsigned cannot
  // change the value.
  if (auto v = IntIn(obj, "seed", 0, std::numeric_limits<long long>::max())) s.seed = static_cast<std::uint64_t>(*v);
  return s;
}

AdNetworkSettings AdNetworkSettings::FromText(std::string_view text) {
  const JsonParse parsed = ParseBoundedJson(text, kSettingsMaxBytes, kSettingsMaxDepth);
  if (!parsed.ok()) {
    Log::Warning("Ad network settings refused (" + parsed.error + "); the defaults are used");
    return {};
  }
  return FromJson(parsed.value);
}

nlohmann::json AdNetworkSettings::ToJson() const {
  return {{"latencyMs", latencyMs},
          {"fillRate", fillRate},
          {"errorCodes", errorCodes},
          {"expirySeconds", expirySeconds},
          {"rewardVideoSeconds", rewardVideoSeconds},
          {"rewardCloseAfterSeconds", rewardCloseAfterSeconds},
          {"interstitialCloseAfterSeconds", interstitialCloseAfterSeconds},
          {"switchUrl", switchUrl},
          {"seed", seed}};
}

}  // namespace engine
