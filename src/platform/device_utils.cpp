/*
 * Fetches device identifiers: one from the host's activity, wrapped in QueryHost so that a failure
 * gives an empty string, the other straight from the engine without that wrapper.
 */
#include "platform/device_utils.h"

#include "engine/app/app_info.h"
#include "engine/host/host_bridge.h"
#include "platform/host_call.h"

namespace TovarGames::Utils {

std::string DeviceUtils::getDeviceIdfa() {
  return QueryHost("getDeviceIdfa", [] {
    return engine::HostBridge::Require().CurrentActivity().Call("getSecureString", {std::string("android_id")});
  });
}

std::string DeviceUtils::getDeviceUDID() { return engine::AppInfo::deviceUniqueIdentifier(); }

}  // namespace TovarGames::Utils

namespace tovar {

std::string DeviceUtils::getDeviceIdfa() { return TovarGames::Utils::DeviceUtils::getDeviceIdfa(); }

}  // namespace tovar
