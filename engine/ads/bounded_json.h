// engine/ads/bounded_json: JSON texts from outside, refused before they become a deep tree.
//
//   engine::ParseBoundedJson(text, {maxBytes, maxDepth}, &why)   the parsed value, or nullopt
//                                       with why set ("..." says what was wrong); a text
//                                       longer than maxBytes or nested deeper than maxDepth is
//                                       refused by a scan of the text, before any tree exists
//   engine::JsonDeeperThan(value, maxDepth)   whether a tree built elsewhere nests deeper than
//                                       maxDepth (iterative: safe on any depth)
//   engine::JsonIntegerIn(value, lo, hi)      the value when it is an integer in [lo, hi]
//                                       (signed or unsigned in the JSON), else nullopt
// Depth counts containers: 1 is "{}" or "[1]", 2 is "{\"a\":[1]}"; a scalar is 0.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct JsonLimits {
  std::size_t maxBytes = 64 * 1024;  // longest text accepted
  int maxDepth = 32;                 // deepest nesting of objects and arrays accepted
};

std::optional<nlohmann::json> ParseBoundedJson(std::string_view text, JsonLimits limits, std::string* why = nullptr);
bool JsonDeeperThan(const nlohmann::json& value, int maxDepth);
std::optional<long long> JsonIntegerIn(const nlohmann::json& value, long long lo, long long hi);

}  // namespace engine
