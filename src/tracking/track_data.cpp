/*
 * Serialises the event and login records to compact JSON text. Both ToJson methods list their
 * fields in an ordered_json, which keeps insertion order, so the initialiser itself fixes the
 * order of the keys. The event parameters become a nested object, and TrackJson::Write does the
 * final dump for every record.
 */
#include "tracking/track_data.h"

#include <nlohmann/json.hpp>

#include "tracking/track_json.h"

namespace TovarGames::Tracking {

using Json = nlohmann::ordered_json;

namespace {

Json Object(const OrderedParameters& parameters) {
  // Made an object at once, so that empty parameters are written as {} and not as null.
  Json out = Json::object();
  // A repeated key keeps its first place but takes its last value: a=1, b=2, a=3 gives
  // {"a":"3","b":"2"}.
  for (const auto& [key, value] : parameters) out[key] = value;
  return out;
}

}  // namespace

std::string TrackData::ExtendParamsJson() const { return TrackJson::Write(Object(extendParams)); }

std::string TrackData::ToJson() const {
  const Json record{{"eventName", eventName},   {"version", version},   {"gamePackage", gamePackage},
                    {"clientTime", clientTime}, {"deviceUDID", deviceUDID}, {"userType", userType},
                    {"playerId", playerId},     {"extendParams", Object(extendParams)}};
  return TrackJson::Write(record);
}

std::string LoginData::ToJson() const {
  const Json record{{"device", device},       {"deviceModel", deviceModel}, {"operatingSystem", operatingSystem},
                    {"version", version},     {"deviceIdfa", deviceIdfa},   {"internet", internet},
                    {"gamePackage", gamePackage}, {"deviceUDID", deviceUDID}, {"channel", channel},
                    {"AndroidID", AndroidID}, {"IMEI", IMEI},               {"OAID", OAID},
                    {"playerId", playerId},   {"userType", userType}};
  return TrackJson::Write(record);
}

}  // namespace TovarGames::Tracking
