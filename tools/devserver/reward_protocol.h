// Reward protocol (HTTPS only): POST "login/v2", "look/ad/v2", "cash/v2", "cash/trigger/v2",
// "cash/record/v2" with a JSON body followed by zero bytes, the headers "deviceudid" (required)
// and "gamePackage"; JSON replies as the game expects them, or a tip text ("TIPS:...").
//
//   login         the device's player (new: one envelope waiting when newcomerEnvelope):
//                 {"id","hasRedPacket","sumCash","surplusTurntableNum":0,"cashLimit"}
//   look/ad       a waiting envelope stays; else one is granted with probability grantOdds
//                 (at most dailyGrants a day; beyond: a tip): {"hasRedPacket"}
//   cash          opens the waiting envelope (firstAmount while the balance is below 0.50,
//                 else a draw in [minAmount, maxAmount]): {"redMoney","sumCash","hasRedPacket",
//                 "isIndulge"}; none waiting: a tip
//   cash/trigger  pays cashLimit out when cashNum is the limit and the balance covers it; the
//                 header "cashRequestId" makes a retried request answer as the first one did:
//                 {"isCash","surplusCash","uuid","TIP"}
//   cash/record   the last cash-out {"uuid","cashNum","createTime"} or {}
// Every answer first goes through the failure switches (ServerMode) and the queued reply
// overrides (ReplyOverrides). Bodies over kMaxRequestBytes answer 413; bodies that are no JSON
// object answer 400. The log shows the path, the player and the result, never personal data.
//
//   RegisterRewardProtocol(server, {settings, ledger, mode, overrides, log})
//   RegisterRewardAdmin(server, overrides, log)   (plain HTTP, never failed or slowed)
//     POST /admin/reward/next {"path": "cash/v2", "body": "...", "count": 1}   the next count
//          requests of that path answer body as it is (status 200); "hugeBytes": N instead of
//          "body" answers a JSON object of N bytes
//     POST /admin/reward/clear   drops the queued replies
#pragma once

#include <httplib.h>

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include "ledger.h"
#include "request_log.h"
#include "server_mode.h"

namespace devserver {

inline constexpr std::size_t kMaxRequestBytes = 64 * 1024;

struct RewardSettings {
  double firstAmount = 0.30;  // yuan, while the balance is below 0.50
  double minAmount = 0.05;
  double maxAmount = 0.60;
  double grantOdds = 0.6;     // chance that an offer request is granted
  int cashLimit = 100;        // yuan
  int dailyGrants = 0;        // 0 = no daily cap
  bool newcomerEnvelope = true;
  std::uint64_t seed = 0;     // 0 = from the clock
};

// Raw replies queued by the administration endpoint, answered before the protocol's own.
class ReplyOverrides {
 public:
  void Push(const std::string& path, std::string body, int count);
  std::optional<std::string> Take(const std::string& path);
  void Clear();

 private:
  std::mutex mutex_;
  std::map<std::string, std::deque<std::string>> replies_;
};

struct RewardProtocolSettings {
  RewardSettings reward;
  Ledger* ledger = nullptr;
  ServerMode* mode = nullptr;
  ReplyOverrides* overrides = nullptr;
  RequestLog* log = nullptr;
};

void RegisterRewardProtocol(httplib::Server& server, const RewardProtocolSettings& settings);
void RegisterRewardAdmin(httplib::Server& server, ReplyOverrides& overrides, RequestLog& log);
// The request body without the zero bytes that follow its JSON text.
std::string StripTrailingZeros(const std::string& body);

}  // namespace devserver
