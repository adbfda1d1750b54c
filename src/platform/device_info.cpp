/*
 * Fills the fields in the constructor: a fixed platform name, four values from the engine and one
 * host query, empty when that fails.
 */
#include "platform/device_info.h"

#include "engine/app/app_info.h"
#include "platform/device_utils.h"

namespace tovar {

DeviceInfo::DeviceInfo()
    : Device("android"),
      DeviceType(engine::AppInfo::deviceModel()),
      DeviceVersion(engine::AppInfo::operatingSystem()),
      DeviceUDID(engine::AppInfo::deviceUniqueIdentifier()),
      DeviceIdfa(DeviceUtils::getDeviceIdfa()),
      AppVersion(engine::AppInfo::version()) {}

}  // namespace tovar
