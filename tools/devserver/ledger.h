// The development reward server's ledger: one SQLite file, kept across restarts.
//
//   Ledger ledger;  ledger.Open(path, error)   creates the tables when missing
//   Login(device, package, newcomerEnvelope) -> Player   the device's player (created on first login,
//                                   with one envelope waiting when newcomerEnvelope)
//   Find(device) -> optional<Player>
//   Offer(playerId, grant)          a waiting envelope stays waiting; otherwise one is granted when
//                                   grant() says so; -> whether one is waiting now
//   Open(playerId, amountCents)     credits the waiting envelope -> the new balance; nullopt when
//                                   none was waiting
//   CashOut(request)                one cash-out: the stored reply of an earlier request with the
//                                   same request id, else the limit is paid out when the balance
//                                   covers it (and recorded), else a refusal with a reason
//   LastCashOut(playerId)
//   GrantsToday(playerId)           envelopes granted since local midnight
//   AddReport(kind, device, body)   "error", "event" or "login" records
//   Reports(sinceMs, kinds)         oldest first
//   RecentCashOuts(limit)           newest first, for the winners page
// Money is kept in cents. Personal data of a cash-out is stored masked. Thread-safe (one
// connection behind a mutex).
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

struct Player {
  std::int64_t id = 0;
  std::string device;
  std::int64_t balanceCents = 0;
  bool pending = false;
};

struct CashOutRequest {
  std::int64_t playerId = 0;
  std::string requestId;  // "" = none given
  std::int64_t amountCents = 0;
  std::string account;
  std::string phone;
  std::string name;
};

struct CashOutResult {
  bool paid = false;
  std::string uuid;
  std::int64_t balanceCents = 0;
  std::string reason;  // why it was refused
  bool replayed = false;
};

struct CashOutEntry {
  std::string uuid;
  std::int64_t amountCents = 0;
  std::int64_t createdMs = 0;
  std::string maskedName;
};

struct Report {
  std::int64_t id = 0;
  std::int64_t receivedMs = 0;
  std::string kind;
  std::string device;
  std::string body;
};

class Ledger {
 public:
  Ledger() = default;
  ~Ledger();
  Ledger(const Ledger&) = delete;
  Ledger& operator=(const Ledger&) = delete;

  bool Open(const std::string& path, std::string& error);
  Player Login(const std::string& device, const std::string& package, bool newcomerEnvelope);
  std::optional<Player> Find(const std::string& device);
  bool Offer(std::int64_t playerId, const std::function<bool()>& grant);
  std::optional<std::int64_t> Open(std::int64_t playerId, std::int64_t amountCents);
  CashOutResult CashOut(const CashOutRequest& request);
  std::optional<CashOutEntry> LastCashOut(std::int64_t playerId);
  int GrantsToday(std::int64_t playerId);
  void AddReport(const std::string& kind, const std::string& device, const std::string& body);
  std::vector<Report> Reports(std::int64_t sinceMs, const std::vector<std::string>& kinds);
  std::vector<CashOutEntry> RecentCashOuts(int limit);

  static std::int64_t NowMs();
  static std::string MaskAccount(const std::string& text);
  static std::string MaskName(const std::string& text);

 private:
  bool Exec(const std::string& sql);
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
};

}  // namespace devserver
