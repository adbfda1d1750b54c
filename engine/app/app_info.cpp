/*
 * Answers questions about the application and the machine from constants, environment variables,
 * system files and C library calls, and settles where the data folder is. The folder path and the
 * device ids live in one process-wide State behind one mutex. The path is fixed by SetDataDir or,
 * failing that, by the first call that needs it, and the device id is looked up under the path in
 * force at that moment. Calling SetDataDir before anything asks for the path therefore keeps the
 * default folder from being created.
 */
#include "engine/app/app_info.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>

#include "engine/core/random_id.h"
#include "engine/core/strings.h"
#include "engine/log/log.h"

namespace engine::AppInfo {
namespace {

namespace fs = std::filesystem;

// Ids are keyed by folder, so after SetDataDir the next lookup uses the new folder's own id, and
// going back to an earlier folder finds its id without reading the disk again.
struct State {
  std::mutex mutex;
  std::string dataDir;                           // "" until first asked for or set
  std::map<std::string, std::string> deviceIds;  // by data folder
};

State& state() {
  static State s;
  return s;
}

// A missing, unreadable or empty file gives "", so callers need one test for all three.
std::string ReadFirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return std::string(Trim(line));
}

std::string DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative values are invalid and ignored, as the XDG base directory rules say.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/kestrel";
  // An unset or empty HOME falls back to the user's passwd entry, then to the working directory.
  // HOME=/home/u gives "/home/u/.local/share/kestrel".
  const char* home = std::getenv("HOME");
  std::string homeDir = home && *home ? home : "";
  if (homeDir.empty()) {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) homeDir = pw->pw_dir;
  }
  if (homeDir.empty()) homeDir = ".";
  return homeDir + "/.local/share/kestrel";
}

// A folder that already exists is no error. A failure is only logged, and the caller keeps the
// path.
void CreateFolder(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) Log::Error("AppInfo: cannot create the data folder " + dir + ": " + ec.message());
}

// Checks the 8-4-4-4-12 layout with hex digits in either case; version and variant bits are not
// looked at.
bool IsUuid(const std::string& text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    char c = text[i];
    bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (dash ? c != '-' : !hex) return false;
  }
  return true;
}

// The id kept in "<dir>/device-id", made and written on first use.
std::string LoadOrCreateDeviceId(const std::string& dir) {
  std::string file = dir + "/device-id";
  std::string id = ReadFirstLine(file);
  // Anything but a UUID, whether from a missing file or a damaged one, is replaced by a new id
  // below.
  if (IsUuid(id)) return id;
  id = NewUuid();
  // Written beside the target and then renamed over it, so a reader of "device-id" never meets a
  // half-written line. The inner scope closes the stream before the rename.
  std::string temp = file + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << id << '\n';
    if (!out.flush()) Log::Error("AppInfo: cannot write " + temp);
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  if (ec) Log::Error("AppInfo: cannot store the device id in " + file + ": " + ec.message());
  // Returned even when storing failed: the caller's map keeps it for this run, but the next run
  // will make another.
  return id;
}

std::string OsReleaseField(const std::string& text, const std::string& name) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // The match starts at the line's first character and includes "=", so "NAME" does not pick up
    // "PRETTY_NAME=".
    if (line.rfind(name + "=", 0) != 0) continue;
    std::string value(Trim(line.substr(name.size() + 1)));
    // The size test keeps a lone quote character from counting as both the opening and the closing
    // one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    return value;
  }
  return "";
}

}  // namespace

const std::string& version() {
  static const std::string value = "1.0.0";
  return value;
}

const std::string& identifier() {
  static const std::string value = "com.kestrel.game";
  return value;
}

const std::string& productName() {
  static const std::string value = "Kestrel";
  return value;
}

std::string deviceModel() {
  std::string model = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
  return model.empty() ? "Linux PC" : model;
}

std::string deviceUniqueIdentifier() {
  // Must come before the lock: persistentDataPath takes the same non-recursive mutex.
  std::string dir = persistentDataPath();
  State& s = state();
  std::lock_guard lock(s.mutex);
  auto it = s.deviceIds.find(dir);
  // Made under the lock, so two threads asking at once cannot create two ids for one folder.
  if (it == s.deviceIds.end()) it = s.deviceIds.emplace(dir, LoadOrCreateDeviceId(dir)).first;
  return it->second;
}

std::string operatingSystem() {
  std::string text = "Linux";
  utsname info{};
  if (uname(&info) == 0) {
    std::string release = info.release;
    // "6.1.0-18-amd64" -> "6.1"
    std::size_t first = release.find('.');
    // For "6.1.0-18-amd64" first is 1 and the search from 2 stops at the second dot, 3, so
    // substr(0, 3) is "6.1". Without a dot, npos carries through and the whole release is kept.
    std::size_t second = first == std::string::npos ? first : release.find_first_not_of("0123456789", first + 1);
    text = std::string(info.sysname) + " " + release.substr(0, second);
  }
  std::ifstream in("/etc/os-release");
  if (!in) in.open("/usr/lib/os-release");
  std::stringstream content;
  content << in.rdbuf();
  std::string name = OsReleaseField(content.str(), "NAME");
  std::string versionId = OsReleaseField(content.str(), "VERSION_ID");
  // Without a NAME the parentheses are left out; without a VERSION_ID they hold the name alone.
  if (!name.empty()) text += " (" + (versionId.empty() ? name : name + " " + versionId) + ")";
  return text;
}

NetworkReachability internetReachability() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (const ifaddrs* entry = list; entry && !up; entry = entry->ifa_next) {
    const unsigned flags = entry->ifa_flags;
    // ifa_addr may be null for an interface without an address, so it is tested before its family
    // is read.
    const bool hasAddress = entry->ifa_addr && (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
    up = hasAddress && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

const char* NetworkReachabilityName(NetworkReachability reachability) {
  switch (reachability) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
  }
  // Reached only by a value cast from outside the enumerators.
  return "NotReachable";
}

const std::string& persistentDataPath() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.dataDir.empty()) {
    s.dataDir = DefaultDataDir();
    CreateFolder(s.dataDir);
  }
  return s.dataDir;
}

void SetDataDir(const std::string& dir) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // An empty dir goes back to the default folder instead of leaving dataDir unset.
  s.dataDir = dir.empty() ? DefaultDataDir() : dir;
  CreateFolder(s.dataDir);
}

}  // namespace engine::AppInfo
