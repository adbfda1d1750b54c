// Report protocol (HTTPS only): POST "MusicError" (a framed error report: the text followed by
// 00 00 00 00, or, from 32768 bytes on, 00 00 + a 32-bit big-endian length + the text + 00 00),
// "report/event" and "report/login" (JSON records as they are). Each is stored in the ledger as
// an "error", "event" or "login" report and answered 200. Bodies over kMaxReportBytes answer
// 413. Also GET /winners (plain HTTP): a page of the recent cash-outs (masked names).
//
//   RegisterReportProtocol(server, ledger, mode, log)
//   RegisterWinnersPage(server, ledger)
//   UnframeReport(body) -> the text of a framed report (the body as it is when it is not framed)
#pragma once

#include <httplib.h>

#include <string>

#include "ledger.h"
#include "request_log.h"
#include "server_mode.h"

namespace devserver {

inline constexpr std::size_t kMaxReportBytes = 1024 * 1024;

void RegisterReportProtocol(httplib::Server& server, Ledger& ledger, ServerMode& mode, RequestLog& log);
void RegisterWinnersPage(httplib::Server& server, Ledger& ledger);
std::string UnframeReport(const std::string& body);

}  // namespace devserver
