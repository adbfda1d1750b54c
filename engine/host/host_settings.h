// engine/host/host_settings: what the desktop host answers for the mobile host application.
//
// Kept as "<data folder>/host-settings.json"; written with defaults on the first run, keys
// missing from an older file are added, unknown keys are kept. A file that does not parse, is
// not an object or is beyond the host-file limits (json_file.h) is moved aside (reported in the
// log with the reason) and a fresh one with the defaults written.
//
//   {
//     "language": "",                        the host's language tag; "" = from the environment
//     "metaData": {"TVChannelID": "desktop"}, the manifest meta-data, by key
//     "androidId": "<16 hex digits>",        the secure setting "android_id" (generated once)
//     "oaid": "<uuid>",                      the open advertising id (generated once)
//     "imei": "",                            the telephony device id ("" = no telephony)
//     "openBrowser": true,                   web views open in the desktop browser (never headless)
//     "ratingUrl": "",                       page opened when the player agrees to rate
//     "clockStart": ""                       local ISO time the host clock starts at; "" = system clock
//   }
//
//   auto s = engine::HostSettings::Load(path);  s.Save(path);
//   engine::HostSettings::DefaultPath()        "<data folder>/host-settings.json"
#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct HostSettings {
  std::string language;
  std::map<std::string, std::string> metaData{{"TVChannelID", "desktop"}};
  std::string androidId;
  std::string oaid;
  std::string imei;
  bool openBrowser = true;
  std::string ratingUrl;
  std::string clockStart;
  nlohmann::json extra = nlohmann::json::object();  // keys of the file this host does not use

  static std::string DefaultPath();
  static HostSettings Load(const std::string& path);  // defaults filled in and written when needed
  // The settings a tree holds, defaults for what it lacks; complete is false when a key is
  // missing or of the wrong type (Load then rewrites the file).
  static HostSettings FromJson(const nlohmann::json& j, bool* complete = nullptr);
  bool Save(const std::string& path) const;
  nlohmann::json ToJson() const;
};

}  // namespace engine
