// Administration endpoints (never slowed or failed):
//   GET  /admin/mode               {"fail": "none"|"500"|"close", "slowMs": N}
//   POST /admin/mode  {"fail", "slowMs"}   changes either or both; answers the new mode
//   GET  /admin/log                the recent requests (RequestLog::Recent)
//   GET  /admin/ads                the desktop ad network's switch (engine/ads/ad_switch.h):
//                                  {"fill": "config"|"always"|"never"|"fail", "errorCode": N, "latencyMs": N}
//   POST /admin/ads  {"fill", "errorCode", "latencyMs"}   changes any of them; answers the new switch
//
//   RegisterAdminProtocol(server, mode, ads, log)
#pragma once

#include <httplib.h>

#include "ad_switch_state.h"
#include "request_log.h"
#include "server_mode.h"

namespace devserver {

void RegisterAdminProtocol(httplib::Server& server, ServerMode& mode, AdSwitchState& ads, RequestLog& log);

}  // namespace devserver
