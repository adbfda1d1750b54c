// tovar::DeviceInfo: the device facts sent with the reward-server login, read once.
//
//   tovar::DeviceInfo::Instance()->DeviceIdfa ...
//   Device "android", DeviceType (model), DeviceVersion (operating system), DeviceUDID (engine id),
//   DeviceIdfa (secure setting "android_id"), AppVersion
#pragma once

#include <string>

#include "core/singleton.h"

namespace tovar {

class DeviceInfo : public Singleton<DeviceInfo> {
 public:
  DeviceInfo();

  std::string Device;
  std::string DeviceType;
  std::string DeviceVersion;
  std::string DeviceUDID;
  std::string DeviceIdfa;
  std::string AppVersion;
};

}  // namespace tovar
