// TovarGames::Tracking::TrackJson: JSON from outside (the host's event messages, an ad
// network's callback information) as the trackers read it.
//
//   TrackJson::Parse(text, limits, &why)   the value, or nullopt with why set; longer or deeper
//                                          texts than the limits are refused before parsing
//   TrackJson::MemberText(value)           a member as a parameter value: a string as it is,
//                                          null as "", anything else as its compact JSON text
//   TrackJson::Write(value)                compact JSON text; text that is not UTF-8 is
//                                          written with replacement characters, never thrown
//   TrackJson::ForLog(text)                an outside text as it may be logged: control
//                                          characters as '?', cut after kLoggedBytes (at a
//                                          character boundary) with its length
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/ads/bounded_json.h"

namespace TovarGames::Tracking {

class TrackJson {
 public:
  static constexpr std::size_t kLoggedBytes = 160;

  static std::optional<nlohmann::json> Parse(std::string_view text, engine::JsonLimits limits, std::string* why);
  static std::string MemberText(const nlohmann::json& value);
  template <class Json>
  static std::string Write(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  static std::string ForLog(std::string_view text);
};

}  // namespace TovarGames::Tracking
