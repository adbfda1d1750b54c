// TovarGames::Tracking::TrackData / LoginData: the own tracker's records, written as compact JSON
// objects with their keys in this order (text that is not UTF-8 written with replacement
// characters).
//
//   TrackData: eventName, version, gamePackage, clientTime (integer, ms), deviceUDID, userType,
//              playerId, extendParams (object of texts, in the order given)
//   LoginData: device, deviceModel, operatingSystem, version, deviceIdfa, internet, gamePackage,
//              deviceUDID, channel, AndroidID, IMEI, OAID, playerId, userType (all texts)
//   record.ToJson()
//   trackData.ExtendParamsJson()   extendParams alone, as in the record
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace TovarGames::Tracking {

// Texts by name, in the order they were added.
using OrderedParameters = std::vector<std::pair<std::string, std::string>>;

struct TrackData {
  std::string eventName;
  std::string version;
  std::string gamePackage;
  std::int64_t clientTime = 0;
  std::string deviceUDID;
  std::string userType;
  std::string playerId;
  OrderedParameters extendParams;

  std::string ToJson() const;
  std::string ExtendParamsJson() const;
};

struct LoginData {
  std::string device;
  std::string deviceModel;
  std::string operatingSystem;
  std::string version;
  std::string deviceIdfa;
  std::string internet;
  std::string gamePackage;
  std::string deviceUDID;
  std::string channel;
  std::string AndroidID;
  std::string IMEI;
  std::string OAID;
  std::string playerId;
  std::string userType;

  std::string ToJson() const;
};

}  // namespace TovarGames::Tracking
