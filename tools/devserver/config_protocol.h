// Configuration protocol: GET /config?version=V&time=MS answers the configuration group read
// from the configuration file at each request (so edits show at once), as it is.
//
//   RegisterConfigProtocol(server, {configFile, mode, log})
//   ReadConfigFile(path, text)        false when the file cannot be read
#pragma once

#include <httplib.h>

#include <string>

#include "request_log.h"
#include "server_mode.h"

namespace devserver {

struct ConfigProtocolSettings {
  std::string configFile;
  ServerMode* mode = nullptr;
  RequestLog* log = nullptr;
};

void RegisterConfigProtocol(httplib::Server& server, ConfigProtocolSettings settings);
bool ReadConfigFile(const std::string& path, std::string& text);

}  // namespace devserver
