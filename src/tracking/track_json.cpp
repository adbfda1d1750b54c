/*
 * Turns one JSON value into parameter text: "x" gives x, 12 gives 12.
 */
#include "tracking/track_json.h"

namespace TovarGames::Tracking {

std::string TrackJson::MemberText(const nlohmann::json& value) {
  if (value.is_null()) return "";
  return value.is_string() ? value.get<std::string>() : Write(value);
}

}  // namespace TovarGames::Tracking
