/*
 * Installs the /admin handlers on the given server. The handlers capture references to the shared
 * mode, ad switch and log, so those objects must stay alive while the server runs. Both POST
 * handlers take the same path: read the body, answer 400 and leave the state untouched on a bad
 * field, otherwise store the result, answer with it and log it. The GET handlers write no log
 * entry.
 */
#include "admin_protocol.h"

#include <nlohmann/json.hpp>

#include "engine/json/bounded_json.h"

namespace devserver {
namespace {

// An administration request is a few dozen bytes.
constexpr std::size_t kAdminBodyMaxBytes = 4096;

nlohmann::json ModeJson(const ServerMode& mode) {
  return {{"fail", FailModeName(mode.fail())}, {"slowMs", mode.slowMs()}};
}

// Callers log res.status after this call, so the record carries the code that was set here.
void Answer(httplib::Response& res, int status, const nlohmann::json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

}  // namespace

void RegisterAdminProtocol(httplib::Server& server, ServerMode& mode, AdSwitchState& ads, RequestLog& log) {
  server.Get("/admin/mode", [&mode](const httplib::Request&, httplib::Response& res) {
    Answer(res, 200, ModeJson(mode));
  });

  server.Post("/admin/mode", [&mode, &log](const httplib::Request& req, httplib::Response& res) {
    const engine::JsonParse request = engine::ParseBoundedJson(req.body, kAdminBodyMaxBytes);
    const nlohmann::json& body = request.value;
    if (!request.ok() || !body.is_object()) {
      Answer(res, 400, {{"error", "expected a JSON object"}});
      log.Record("admin", req, res.status, "bad body");
      return;
    }
    // Start from the current values, so an absent field keeps its setting: {"slowMs": 250} leaves
    // fail alone. Nothing is stored until both fields have passed, so a bad slowMs after a good
    // fail changes neither.
    FailMode fail = mode.fail();
    int slowMs = mode.slowMs();
    if (const auto it = body.find("fail"); it != body.end()) {
      // get<std::string>() throws on a non-string, so such a value becomes nullopt and is refused
      // like an unknown name.
      const auto parsed = it->is_string() ? ParseFailMode(it->get<std::string>()) : std::nullopt;
      if (!parsed) {
        Answer(res, 400, {{"error", "fail must be \"none\", \"500\" or \"close\""}});
        log.Record("admin", req, res.status, "bad fail mode");
        return;
      }
      fail = *parsed;
    }
    if (const auto it = body.find("slowMs"); it != body.end()) {
      // The type test runs first, so 1.5 or "10" never reaches get. Reading as long long stops
      // 4294967296 from wrapping to 0 as an int and passing.
      if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 600000) {
        Answer(res, 400, {{"error", "slowMs must be an integer from 0 to 600000"}});
        log.Record("admin", req, res.status, "bad slowMs");
        return;
      }
      slowMs = it->get<int>();
    }
    mode.Set(fail, slowMs);
    Answer(res, 200, ModeJson(mode));
    log.Record("admin", req, res.status, std::string("fail=") + FailModeName(fail) + " slowMs=" + std::to_string(slowMs));
  });

  server.Get("/admin/log", [&log](const httplib::Request&, httplib::Response& res) {
    Answer(res, 200, log.Recent());
  });

  server.Get("/admin/ads", [&ads](const httplib::Request&, httplib::Response& res) {
    Answer(res, 200, ads.Get().ToJson());
  });

  server.Post("/admin/ads", [&ads, &log](const httplib::Request& req, httplib::Response& res) {
    std::string why;
    // The current switch goes in as the base for fields the request leaves out.
    const std::optional<engine::AdSwitch> next = engine::AdSwitch::Parse(req.body, ads.Get(), &why);
    if (!next) {
      Answer(res, 400, {{"error", why}});
      log.Record("admin", req, res.status, "bad ad switch");
      return;
    }
    ads.Set(*next);
    Answer(res, 200, next->ToJson());
    log.Record("admin", req, res.status, "ads " + next->ToJson().dump());
  });
}

}  // namespace devserver
