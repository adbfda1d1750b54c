/*
 * Checks the length and nesting of a JSON text before a tree is built from it, and offers two
 * checks for values that are already parsed. ParseBoundedJson tests the length first, then lets
 * TextDepth scan the characters, and only then parses, so the costly step runs on text within both
 * limits.
 */
#include "engine/ads/bounded_json.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Deepest container nesting of a JSON text; strings (with their escapes) are skipped.
int TextDepth(std::string_view text, int stopAbove) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (const char ch : text) {
    if (inString) {
      // A backslash covers just the next character: in "a\"[" the escaped quote does not end the
      // string, so the bracket is not counted.
      if (escaped) {
        escaped = false;
      } else if (ch == '\\') {
        escaped = true;
      } else if (ch == '"') {
        inString = false;
      }
      continue;
    }
    if (ch == '"') {
      inString = true;
    } else if (ch == '{' || ch == '[') {
      if (++depth > deepest) deepest = depth;
      // The scan ends at the first level past the limit, so the result is then stopAbove + 1 and
      // not the full depth.
      if (deepest > stopAbove) return deepest;
    } else if ((ch == '}' || ch == ']') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

std::optional<nlohmann::json> ParseBoundedJson(std::string_view text, JsonLimits limits, std::string* why) {
  auto refuse = [why](std::string reason) -> std::optional<nlohmann::json> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  if (text.size() > limits.maxBytes)
    return refuse("text of " + std::to_string(text.size()) + " bytes is longer than " +
                  std::to_string(limits.maxBytes));
  if (TextDepth(text, limits.maxDepth) > limits.maxDepth)
    return refuse("nested deeper than " + std::to_string(limits.maxDepth) + " levels");
  nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
  if (value.is_discarded()) return refuse("not JSON");
  return value;
}

bool JsonDeeperThan(const nlohmann::json& value, int maxDepth) {
  // The number is how many containers enclose the node. For [[1]] with maxDepth 1 the inner array
  // is popped with 1, and 1 + 1 > 1 gives true.
  std::vector<std::pair<const nlohmann::json*, int>> open{{&value, 0}};
  while (!open.empty()) {
    const auto [node, depth] = open.back();
    open.pop_back();
    if (!node->is_structured()) continue;
    if (depth + 1 > maxDepth) return true;
    for (const nlohmann::json& child : *node) open.emplace_back(&child, depth + 1);
  }
  return false;
}

std::optional<long long> JsonIntegerIn(const nlohmann::json& value, long long lo, long long hi) {
  // Compared as unsigned before the cast: 18446744073709551615 cast first would become -1 and pass
  // a range that starts at -1. The test hi >= 0 keeps a negative hi from turning into a huge
  // bound.
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (hi >= 0 && u <= static_cast<std::uint64_t>(hi) && static_cast<long long>(u) >= lo)
      return static_cast<long long>(u);
  } else if (value.is_number_integer()) {
    const auto v = value.get<long long>();
    if (v >= lo && v <= hi) return v;
  }
  return std::nullopt;
}

}  // namespace engine
