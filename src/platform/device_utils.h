// Device identifiers, as the host and the engine give them.
//
//   TovarGames::Utils::DeviceUtils::getDeviceIdfa()   the secure setting "android_id"; "" on failure
//   TovarGames::Utils::DeviceUtils::getDeviceUDID()   the engine's unique device identifier
//   tovar::DeviceUtils::getDeviceIdfa()               the same as above
#pragma once

#include <string>

namespace TovarGames::Utils {

class DeviceUtils {
 public:
  static std::string getDeviceIdfa();
  static std::string getDeviceUDID();
};

}  // namespace TovarGames::Utils

namespace tovar {

class DeviceUtils {
 public:
  static std::string getDeviceIdfa();
};

}  // namespace tovar
