/*
 * Registers the HTTP handlers that take game reports into the ledger, and the page listing recent
 * cash-outs. A report first meets the failure switches and the size limit; an error report is then
 * unframed, while the JSON kinds are searched for a device id, and the text goes to the ledger and
 * the request log. The handlers hold references to the ledger, mode and log, so these must outlive
 * the server.
 */
#include "report_protocol.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/json/bounded_json.h"

namespace devserver {
namespace {

// Framing of an error report (see UnframeReport).
constexpr std::size_t kShortTrailer = 4;
// Two zero bytes and four length bytes.
constexpr std::size_t kLongHeader = 6;
constexpr std::size_t kLongTrailer = 2;

// The device a record names, for the listing ("" when it names none).
std::string DeviceOf(const std::string& body) {
  // Text that does not parse to an object yields no device, so a malformed record is still stored,
  // just without one.
  const nlohmann::json obj = engine::ParseBoundedJson(body, kMaxReportBytes).value;
  if (!obj.is_object()) return "";
  const auto it = obj.find("deviceUDID");
  return it != obj.end() && it->is_string() ? it->get<std::string>() : "";
}

std::string HtmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

// The long form is tried first, because a long frame whose text itself ends in two zero bytes
// would also match the short trailer and keep its header.
std::string UnframeReport(const std::string& body) {
  // A plain char may be signed, and a byte such as 0x80 would then sign-extend and spoil the
  // length.
  const auto byte = [&body](std::size_t i) { return static_cast<std::uint8_t>(body[i]); };
  if (body.size() >= kLongHeader + kLongTrailer && byte(0) == 0 && byte(1) == 0) {
    const std::uint32_t length = (std::uint32_t{byte(2)} << 24) | (std::uint32_t{byte(3)} << 16) |
                                 (std::uint32_t{byte(4)} << 8) | std::uint32_t{byte(5)};
    // The length counts the whole frame, header and trailer included: 32768 bytes of text make
    // 32776, sent as 00 00 80 08. Any other value means the body is not a long frame, and the
    // short check follows.
    if (length == body.size()) return body.substr(kLongHeader, body.size() - kLongHeader - kLongTrailer);
  }
  // The trailer is built by count, since a literal made of zero bytes would convert to an empty
  // string and match every body.
  if (body.size() >= kShortTrailer && body.compare(body.size() - kShortTrailer, kShortTrailer, std::string(kShortTrailer, '\0')) == 0)
    return body.substr(0, body.size() - kShortTrailer);
  return body;
}

void RegisterReportProtocol(httplib::Server& server, Ledger& ledger, ServerMode& mode, RequestLog& log) {
  struct Route {
    const char* path;
    const char* kind;
  };
  for (const Route route : {Route{"/MusicError", "error"}, Route{"/report/event", "event"}, Route{"/report/login", "login"}}) {
    // The route is captured by value because the loop variable is gone by the time a request
    // arrives.
    server.Post(route.path, [&ledger, &mode, &log, route](const httplib::Request& req, httplib::Response& res) {
      if (mode.Apply(res)) {
        // Status 0 in the log marks a dropped connection, as opposed to a status the client could
        // read.
        log.Record("report", req, mode.fail() == FailMode::Close ? 0 : res.status, "(failing)");
        return;
      }
      if (req.body.size() > kMaxReportBytes) {
        res.status = 413;
        log.Record("report", req, res.status, "body too large");
        return;
      }
      const std::string text = std::string(route.kind) == "error" ? UnframeReport(req.body) : req.body;
      ledger.AddReport(route.kind, std::string(route.kind) == "error" ? "" : DeviceOf(text), text);
      res.status = 200;
      res.set_content("ok", "text/plain");
      log.Record("report", req, res.status, std::string(route.kind) + " of " + std::to_string(text.size()) + " bytes");
    });
  }
}

void RegisterWinnersPage(httplib::Server& server, Ledger& ledger) {
  server.Get("/winners", [&ledger](const httplib::Request&, httplib::Response& res) {
    constexpr int kShown = 30;
    std::string rows;
    // Amounts are kept in cents and shown in whole yuan by integer division: 10000 becomes 100.
    for (const CashOutEntry& entry : ledger.RecentCashOuts(kShown))
      rows += "<li>" + HtmlEscape(entry.maskedName) + " 提现 " + std::to_string(entry.amountCents / 100) + " 元</li>\n";
    if (rows.empty()) rows = "<li>暂无提现记录</li>\n";
    res.set_content("<!doctype html><html><head><meta charset=\"utf-8\"><title>Winners</title></head><body>"
                    "<h1>获奖名单</h1><ul>\n" + rows + "</ul></body></html>",
                    "text/html; charset=utf-8");
  });
}

}  // namespace devserver
