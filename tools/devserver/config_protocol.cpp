/*
 * Answers /config by offering each request first to the shared server mode, which may take over
 * the reply, and otherwise sending the file's bytes. The settings are copied into the handler, but
 * the mode and log pointers in them must be non-null and outlive the server's run.
 */
#include "config_protocol.h"

#include <fstream>
#include <sstream>

namespace devserver {

// On false, text keeps its old content, since it is assigned only after the file has opened. An
// empty file gives an empty text and true.
bool ReadConfigFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

void RegisterConfigProtocol(httplib::Server& server, ConfigProtocolSettings settings) {
  server.Get("/config", [settings](const httplib::Request& req, httplib::Response& res) {
    const std::string version = req.has_param("version") ? req.get_param_value("version") : "-";
    const std::string time = req.has_param("time") ? req.get_param_value("time") : "-";
    std::string detail = "version=" + version + " time=" + time;
    if (settings.mode->Apply(res)) {
      // A dropped connection carries no HTTP status, so it is logged as 0.
      const bool closed = settings.mode->fail() == FailMode::Close;
      settings.log->Record("config", req, closed ? 0 : res.status, detail + (closed ? " (connection closed)" : ""));
      return;
    }
    std::string text;
    if (!ReadConfigFile(settings.configFile, text)) {
      res.status = 500;
      res.set_content("{\"error\":\"configuration file unreadable\"}", "application/json");
      settings.log->Record("config", req, res.status, detail + " (cannot read " + settings.configFile + ")");
      return;
    }
    res.status = 200;
    res.set_content(text, "application/json; charset=utf-8");
    settings.log->Record("config", req, res.status, detail);
  });
}

}  // namespace devserver
