// TovarGames::Tracking::TrackJson: JSON from outside (the host's event messages, an ad
// network's callback information) as the trackers read it.
//
// Texts from outside are read with engine::ParseBoundedJson and logged with engine::LogExcerpt
// (at most kLoggedBytes of them).
//   TrackJson::MemberText(value)           a member as a parameter value: a string as it is,
//                                          null as "", anything else as its compact JSON text
//   TrackJson::Write(value)                compact JSON text; text that is not UTF-8 is
//                                          written with replacement characters, never thrown
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/json/bounded_json.h"
#include "engine/log/log.h"

namespace TovarGames::Tracking {

class TrackJson {
 public:
  static constexpr std::size_t kLoggedBytes = 160;

  static std::string MemberText(const nlohmann::json& value);
  template <class Json>
  static std::string Write(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
};

}  // namespace TovarGames::Tracking
