// TovarGames::Net::ServerSettings: where the error and event reports go (deployment settings).
//
// Read once from the packaged "Configs/ServerSettings" (assets/Configs/ServerSettings.json):
//   {"errorReportUrl": "https://127.0.0.1:8766/",  base of the error-report server ("MusicError")
//    "reportUrl": "https://127.0.0.1:8766/"}       base of the report server ("report/event", "report/login")
// Both must be https addresses: a plain http (or any other) address is refused with an error
// log line and that kind of report stays off. A base address gets a trailing "/" when it has none.
// The reward server's addresses come from the game configuration (redPacketServerUrl); the CA
// that HTTPS replies are checked against is the HTTP client's (kestrel --ca-file).
//
//   ServerSettings::Get()        the settings in use (read on first use)
//   ServerSettings::Set(s)       replaces them (tests, tools); addresses are checked as above
//   ServerSettings::FromJson(obj)
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace TovarGames::Net {

struct ServerSettings {
  static constexpr const char* kResourcePath = "Configs/ServerSettings";

  std::string errorReportUrl;  // "" = error reports off
  std::string reportUrl;       // "" = event and login reports off

  static ServerSettings Get();
  static void Set(ServerSettings settings);
  static ServerSettings FromJson(const nlohmann::json& obj);
  // A checked base address: "" (logged) unless it is https; ends with "/".
  static std::string CheckedBaseUrl(const std::string& url, const std::string& what);
};

}  // namespace TovarGames::Net
