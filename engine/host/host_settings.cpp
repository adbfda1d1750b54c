/*
 * Reads the host settings from JSON, fills in what is missing and writes the file back when
 * anything had to be filled in. FromJson reports through complete whether each known key was
 * present with the right type; Load adds to that the creation of missing ids and then decides
 * whether to save. Keys the code does not know are carried in extra from reading to writing, so a
 * rewrite keeps them.
 */
#include "engine/host/host_settings.h"

#include <filesystem>

#include "engine/app/app_info.h"
#include "engine/core/random_id.h"
#include "engine/host/json_file.h"
#include "engine/log/log.h"

namespace engine {
namespace {

using nlohmann::json;

// The keys FromJson reads by itself; a key not listed here is copied into extra.
constexpr const char* kKnownKeys[] = {"language", "metaData", "androidId", "oaid",
                                      "imei", "openBrowser", "ratingUrl", "clockStart"};

// Reads a text key; false when it is absent or of another type (then it is rewritten).
bool ReadText(const json& j, const char* key, std::string& out) {
  auto it = j.find(key);
  if (it == j.end()) return false;
  if (!it->is_string()) {
    Log::Warning(std::string("Host settings: \"") + key + "\" is not a string; using the default");
    return false;
  }
  out = it->get<std::string>();
  return true;
}

}  // namespace

std::string HostSettings::DefaultPath() {
  return (std::filesystem::path(AppInfo::persistentDataPath()) / "host-settings.json").string();
}

json HostSettings::ToJson() const {
  // extra goes in first, so the real fields win if it holds a key of the same name.
  json j = extra.is_object() ? extra : json::object();
  j["language"] = language;
  j["metaData"] = metaData;
  j["androidId"] = androidId;
  j["oaid"] = oaid;
  j["imei"] = imei;
  j["openBrowser"] = openBrowser;
  j["ratingUrl"] = ratingUrl;
  j["clockStart"] = clockStart;
  return j;
}

HostSettings HostSettings::FromJson(const json& j, bool* complete) {
  HostSettings s;
  // Anything but a JSON object gives default settings and counts as incomplete.
  bool all = j.is_object();
  if (all) {
    // &= evaluates its right side even when all is already false, so one bad key does not stop the
    // later ones from being read.
    all &= ReadText(j, "language", s.language);
    all &= ReadText(j, "androidId", s.androidId);
    all &= ReadText(j, "oaid", s.oaid);
    all &= ReadText(j, "imei", s.imei);
    all &= ReadText(j, "ratingUrl", s.ratingUrl);
    all &= ReadText(j, "clockStart", s.clockStart);
    if (auto it = j.find("metaData"); it != j.end() && it->is_object()) {
      // The file's map replaces the default entries instead of being merged with them.
      s.metaData.clear();
      // Values that are not strings are kept as their JSON text, so 5 becomes "5" and true becomes
      // "true".
      for (const auto& [key, value] : it->items())
        s.metaData[key] = value.is_string() ? value.get<std::string>() : value.dump();
    } else {
      all = false;
    }
    if (auto it = j.find("openBrowser"); it != j.end() && it->is_boolean()) {
      s.openBrowser = it->get<bool>();
    } else {
      all = false;
    }
    for (const auto& [key, value] : j.items()) {
      bool known = false;
      for (const char* k : kKnownKeys) known = known || key == k;
      if (!known) s.extra[key] = value;
    }
  }
  if (complete) *complete = all;
  return s;
}

HostSettings HostSettings::Load(const std::string& path) {
  HostSettings s;
  bool complete = false;
  JsonFileRead read = ReadJsonFile(path);
  // An unusable file is moved aside before Save writes a new one at the same path. A file that is
  // neither Ok nor Damaged leaves the defaults, with complete still false.
  if (read.status == JsonFileRead::Status::Damaged) {
    MoveAside(path, read.problem);
  } else if (read.status == JsonFileRead::Status::Ok && !read.value.is_object()) {
    MoveAside(path, "not a JSON object");
  } else if (read.status == JsonFileRead::Status::Ok) {
    s = FromJson(read.value, &complete);
  }
  // Save stores the generated id, so the next start reports the same one. An id left empty in the
  // file is replaced in the same way.
  if (s.androidId.empty()) {
    s.androidId = RandomHex(16);
    complete = false;
  }
  if (s.oaid.empty()) {
    s.oaid = NewUuid();
    complete = false;
  }
  // A complete file that already holds both ids is not written to at start.
  if (!complete) s.Save(path);
  return s;
}

bool HostSettings::Save(const std::string& path) const { return WriteJsonFile(path, ToJson()); }

}  // namespace engine
