// engine/app: application information and the data folder.
//
//   engine::AppInfo::version()                "1.0.0"
//   AppInfo::identifier()                     package identifier, "com.kestrel.game"
//   AppInfo::productName()                    "Kestrel"
//   AppInfo::systemLanguage()                 English name of the desktop language ("English",
//                                             "Chinese", "ChineseSimplified", ...) from
//                                             $KESTREL_LANGUAGE (a name or a locale code), else the
//                                             first set of LC_ALL / LC_MESSAGES / LANG; "C",
//                                             "POSIX" or none -> "English", unmapped -> "Unknown"
//   AppInfo::deviceModel()                    DMI product name, or "Linux PC"
//   AppInfo::deviceUniqueIdentifier()         random UUID kept in "<data folder>/device-id"
//   AppInfo::operatingSystem()                "Linux 6.1 (Debian GNU/Linux 12)"
//   AppInfo::internetReachability()           ReachableViaLocalAreaNetwork while a network
//                                             interface other than loopback is up with an
//                                             address, else NotReachable (a desktop has no
//                                             carrier network); NetworkReachabilityName(r)
//                                             "NotReachable", "ReachableViaCarrierDataNetwork",
//                                             "ReachableViaLocalAreaNetwork"
//   AppInfo::persistentDataPath()             $XDG_DATA_HOME/kestrel (~/.local/share/kestrel) or
//                                             the folder set by SetDataDir (--data-dir); created
//   AppInfo::SetDataDir(dir)
#pragma once

#include <string>

namespace engine::AppInfo {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

const std::string& version();
const std::string& identifier();
const std::string& productName();
std::string systemLanguage();
std::string deviceModel();
std::string deviceUniqueIdentifier();  // stable per data folder
std::string operatingSystem();
NetworkReachability internetReachability();
const char* NetworkReachabilityName(NetworkReachability reachability);
const std::string& persistentDataPath();
void SetDataDir(const std::string& dir);
}  // namespace engine::AppInfo
