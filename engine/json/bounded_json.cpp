#include "engine/json/bounded_json.h"

#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Thrown by the parser callback at the first container beyond the depth limit: it stops the
// parse before anything deeper is built.
struct TooDeep {};

}  // namespace

JsonParse ParseBoundedJson(std::string_view text, std::size_t maxBytes, int maxDepth) {
  JsonParse out;
  if (text.size() > maxBytes) {
    out.error = "larger than " + std::to_string(maxBytes) + " bytes (" + std::to_string(text.size()) + " bytes)";
    return out;
  }
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    out.error = "empty";
    return out;
  }
  // The callback's depth is the number of containers around the event: a container that opens
  // at depth maxDepth would be the (maxDepth + 1)-th level.
  auto limit = [maxDepth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    if ((event == nlohmann::json::parse_event_t::object_start ||
         event == nlohmann::json::parse_event_t::array_start) &&
        depth >= maxDepth)
      throw TooDeep{};
    return true;
  };
  try {
    out.value = nlohmann::json::parse(text.begin(), text.end(), limit);
  } catch (const TooDeep&) {
    out.value = nullptr;
    out.error = "nested deeper than " + std::to_string(maxDepth) + (maxDepth == 1 ? " level" : " levels");
  } catch (const nlohmann::json::parse_error& e) {
    out.value = nullptr;
    out.error = "not JSON (syntax error at byte " + std::to_string(e.byte) + ")";
  } catch (const std::exception&) {
    out.value = nullptr;
    out.error = "not JSON";
  }
  return out;
}

bool JsonDeeperThan(const nlohmann::json& value, int maxDepth) {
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
