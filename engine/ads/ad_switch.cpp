/*
 * Turns the text of an ad switch into an AdSwitch and back. Parse works on a copy of the base it
 * is given and returns that copy only after each key it knows has passed its check, so a bad value
 * never leaves a half-applied switch. ParseFill reads the fill words on the way in and FillName
 * writes them on the way out, so the two must agree word for word.
 */
#include "engine/ads/ad_switch.h"

#include <limits>

#include "engine/json/bounded_json.h"

namespace engine {
namespace {

constexpr int kSwitchMaxDepth = 4;

}  // namespace

std::optional<AdFill> AdSwitch::ParseFill(std::string_view name) {
  if (name == "config") return AdFill::Config;
  if (name == "always") return AdFill::Always;
  if (name == "never") return AdFill::Never;
  if (name == "fail") return AdFill::Fail;
  return std::nullopt;
}

const char* AdSwitch::FillName(AdFill fill) {
  switch (fill) {
    case AdFill::Always:
      return "always";
    case AdFill::Never:
      return "never";
    case AdFill::Fail:
      return "fail";
    case AdFill::Config:
      break;
  }
  return "config";
}

std::optional<AdSwitch> AdSwitch::Parse(std::string_view text, const AdSwitch& base, std::string* why) {
  auto refuse = [why](std::string reason) -> std::optional<AdSwitch> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  const JsonParse parsed = ParseBoundedJson(text, AdSwitch::kMaxBytes, kSwitchMaxDepth);
  if (!parsed.ok()) return refuse(parsed.error);
  if (!parsed.value.is_object()) return refuse("not a JSON object");
  const nlohmann::json* obj = &parsed.value;
  // Keys missing from the text keep the base's values and unknown keys are ignored: {"latencyMs":
  // 500} changes the latency alone.
  AdSwitch result = base;
  if (const auto it = obj->find("fill"); it != obj->end()) {
    // The type is tested before get, which throws on a value that is not a string; a number is
    // refused just as an unknown word is.
    const std::optional<AdFill> fill = it->is_string() ? ParseFill(it->get<std::string>()) : std::nullopt;
    if (!fill) return refuse("\"fill\" must be \"config\", \"always\", \"never\" or \"fail\"");
    result.fill = *fill;
  }
  if (const auto it = obj->find("errorCode"); it != obj->end()) {
    const auto code = JsonIntegerIn(*it, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!code) return refuse("\"errorCode\" must be an integer");
    result.errorCode = static_cast<int>(*code);
  }
  if (const auto it = obj->find("latencyMs"); it != obj->end()) {
    const auto latency = JsonIntegerIn(*it, -1, kMaxLatencyMs);
    if (!latency) return refuse("\"latencyMs\" must be an integer from -1 to " + std::to_string(kMaxLatencyMs));
    result.latencyMs = static_cast<int>(*latency);
  }
  return result;
}

nlohmann::json AdSwitch::ToJson() const {
  return {{"fill", FillName(fill)}, {"errorCode", errorCode}, {"latencyMs", latencyMs}};
}

}  // namespace engine
