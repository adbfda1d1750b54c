// Administration endpoints (never slowed or failed):
//   GET  /admin/mode               {"fail": "none"|"500"|"close", "slowMs": N}
//   POST /admin/mode  {"fail", "slowMs"}   changes either or both; answers the new mode
//   GET  /admin/log                the recent requests (RequestLog::Recent)
//
//   RegisterAdminProtocol(server, mode, log)
#pragma once

#include <httplib.h>

#include "request_log.h"
#include "server_mode.h"

namespace devserver {

void RegisterAdminProtocol(httplib::Server& server, ServerMode& mode, RequestLog& log);

}  // namespace devserver
