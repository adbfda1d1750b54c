/*
 * Keeps players, envelope grants, cash-outs and reports in SQLite. Each public method that uses
 * the database holds the mutex for its whole body, so no other thread gets between a check and the
 * update that relies on it; ReadPlayer and Exec expect the lock to be held already. Login or Offer
 * sets pending and adds a grants row, Open clears pending, credits the balance and completes that
 * row, and CashOut draws the balance down. The database must be opened successfully before the
 * other database methods are used.
 */
#include "ledger.h"

#include <chrono>
#include <ctime>
#include <random>

namespace devserver {
namespace {

// Runs at every start; IF NOT EXISTS leaves existing tables as they are, so an edited column list
// does not reach an old file. A grants row has NULL amount_cents and opened_ms until its envelope
// is opened. UNIQUE(player, request_id) allows one cash-out per request id, while SQLite treats
// NULLs as distinct, so cash-outs without an id may repeat.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  device TEXT UNIQUE NOT NULL,
  package TEXT NOT NULL DEFAULT '',
  balance_cents INTEGER NOT NULL DEFAULT 0,
  pending INTEGER NOT NULL DEFAULT 0,
  created_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS grants(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  player INTEGER NOT NULL,
  amount_cents INTEGER,
  granted_ms INTEGER NOT NULL,
  opened_ms INTEGER);
CREATE TABLE IF NOT EXISTS cashouts(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  player INTEGER NOT NULL,
  uuid TEXT NOT NULL,
  request_id TEXT,
  amount_cents INTEGER NOT NULL,
  account TEXT NOT NULL,
  phone TEXT NOT NULL,
  name TEXT NOT NULL,
  created_ms INTEGER NOT NULL,
  UNIQUE(player, request_id));
CREATE TABLE IF NOT EXISTS reports(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  received_ms INTEGER NOT NULL,
  kind TEXT NOT NULL,
  device TEXT NOT NULL,
  body TEXT NOT NULL);
)sql";

// First player ids look like the reward server's.
constexpr std::int64_t kFirstPlayerId = 10000;

// A prepared statement, finalized with its scope.
class Statement {
 public:
  // When preparing fails, stmt_ is null: Step and Run then return false, and finalizing null does
  // nothing.
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return stmt_ != nullptr; }
  Statement& Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
  }
  Statement& Bind(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary such as MaskAccount's result
    // can be bound directly.
    sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // Step is for statements that yield rows, Run for those that finish without one. Both also
  // return false on an error.
  bool Step() { return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW; }
  bool Run() { return stmt_ && sqlite3_step(stmt_) == SQLITE_DONE; }
  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  std::string Text(int column) const {
    // The text is fetched before its byte count, because fetching may convert the value and the
    // count must match the converted form. NULL becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// where is pasted into the SQL, so it must be a fixed fragment using ?1, never request data.
// Callers pass an empty key to look up by id.
std::optional<Player> ReadPlayer(sqlite3* db, const char* where, const std::string& key, std::int64_t id) {
  std::string sql = std::string("SELECT id, device, balance_cents, pending FROM players WHERE ") + where;
  Statement select(db, sql.c_str());
  if (key.empty()) {
    select.Bind(1, id);
  } else {
    select.Bind(1, key);
  }
  if (!select.Step()) return std::nullopt;
  return Player{select.Int(0), select.Text(1), select.Int(2), select.Int(3) != 0};
}

// Dashes before digits 8, 12, 16 and 20 give the 8-4-4-4-12 layout. The generator is kept per
// thread, so it is seeded once and not on each call.
std::string NewUuid() {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) text += '-';
    text += kHex[random() % 16];
  }
  return text;
}

std::int64_t LocalMidnightMs() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  local.tm_hour = 0;
  local.tm_min = 0;
  local.tm_sec = 0;
  return static_cast<std::int64_t>(std::mktime(&local)) * 1000;
}

}  // namespace

Ledger::~Ledger() {
  // sqlite3_close refuses while statements are open; Statement objects live only inside the
  // methods, so none remain by now.
  if (db_) sqlite3_close(db_);
}

std::int64_t Ledger::NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Lengths are in bytes. Up to four are starred whole, since keeping two at each end would reveal
// everything: "1234" gives "****", "abcdefg" gives "ab***fg".
std::string Ledger::MaskAccount(const std::string& text) {
  if (text.size() <= 4) return std::string(text.size(), '*');
  return text.substr(0, 2) + std::string(text.size() - 4, '*') + text.substr(text.size() - 2);
}

std::string Ledger::MaskName(const std::string& text) {
  // The first character (a whole UTF-8 sequence), then one star per further character.
  std::size_t first = text.empty() ? 0 : 1;
  while (first < text.size() && (static_cast<unsigned char>(text[first]) & 0xC0) == 0x80) ++first;
  // "Anna" gives "A***"; an empty name stays empty.
  std::string masked = text.substr(0, first);
  for (std::size_t i = first; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) masked += '*';
  return masked;
}

bool Ledger::Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

bool Ledger::Open(const std::string& path, std::string& error) {
  std::lock_guard lock(mutex_);
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
    // SQLite normally returns a handle even when opening fails; the message is read from it and
    // the destructor closes it. The handle is null only when it could not be allocated.
    error = db_ ? sqlite3_errmsg(db_) : "cannot open the database";
    return false;
  }
  // Wait up to five seconds for a lock held by another process, such as an events listing on the
  // same file. Set first, because the statements below can need the lock too.
  sqlite3_busy_timeout(db_, 5000);
  if (!Exec("PRAGMA journal_mode=WAL") || !Exec(kSchema)) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

Player Ledger::Login(const std::string& device, const std::string& package, bool newcomerEnvelope) {
  std::lock_guard lock(mutex_);
  // For a known device, package and newcomerEnvelope have no effect; they count only at the first
  // login.
  if (auto found = ReadPlayer(db_, "device = ?1", device, 0)) return *found;
  // Take the write lock before counting, since the mutex does not keep another process from adding
  // a player between the count and the insert.
  Exec("BEGIN IMMEDIATE");
  // The first player gets kFirstPlayerId; AUTOINCREMENT continues from the largest id.
  Statement count(db_, "SELECT COUNT(*) FROM players");
  const bool first = count.Step() && count.Int(0) == 0;
  Statement insert(db_, first ? "INSERT INTO players(id, device, package, pending, created_ms) VALUES(?4, ?1, ?2, ?3, ?5)"
                              : "INSERT INTO players(device, package, pending, created_ms) VALUES(?1, ?2, ?3, ?5)");
  // One chain of binds serves both statements. The second has no ?4, but its ?5 raises the
  // parameter count to five, so binding index 4 is accepted and unused.
  insert.Bind(1, device).Bind(2, package).Bind(3, newcomerEnvelope ? 1 : 0).Bind(4, kFirstPlayerId).Bind(5, NowMs());
  insert.Run();
  if (newcomerEnvelope) {
    // last_insert_rowid() is the new player's id only until the next insert on this connection, so
    // this must directly follow the player's insert.
    Statement grant(db_, "INSERT INTO grants(player, granted_ms) VALUES(last_insert_rowid(), ?1)");
    grant.Bind(1, NowMs()).Run();
  }
  Exec("COMMIT");
  // Read back to return the id SQLite assigned; if no row is found, the caller gets a default
  // Player with id 0.
  return ReadPlayer(db_, "device = ?1", device, 0).value_or(Player{});
}

std::optional<Player> Ledger::Find(const std::string& device) {
  std::lock_guard lock(mutex_);
  return ReadPlayer(db_, "device = ?1", device, 0);
}

bool Ledger::Offer(std::int64_t playerId, const std::function<bool()>& grant) {
  std::lock_guard lock(mutex_);
  const auto player = ReadPlayer(db_, "id = ?1", "", playerId);
  if (!player) return false;
  if (player->pending) return true;
  // Asked only for a known player with nothing waiting, so a repeated offer uses up no draw. The
  // callback runs with mutex_ held and must not call the ledger's locking methods: std::mutex is
  // not recursive.
  if (!grant()) return false;
  Exec("BEGIN IMMEDIATE");
  Statement update(db_, "UPDATE players SET pending = 1 WHERE id = ?1");
  update.Bind(1, playerId).Run();
  Statement record(db_, "INSERT INTO grants(player, granted_ms) VALUES(?1, ?2)");
  record.Bind(1, playerId).Bind(2, NowMs()).Run();
  Exec("COMMIT");
  return true;
}

std::optional<std::int64_t> Ledger::Open(std::int64_t playerId, std::int64_t amountCents) {
  std::lock_guard lock(mutex_);
  const auto player = ReadPlayer(db_, "id = ?1", "", playerId);
  if (!player || !player->pending) return std::nullopt;
  Exec("BEGIN IMMEDIATE");
  // Clearing pending and adding the amount in one statement ties each credit to one waiting
  // envelope; a second call finds pending at 0 and returns nullopt.
  Statement update(db_, "UPDATE players SET pending = 0, balance_cents = balance_cents + ?2 WHERE id = ?1");
  update.Bind(1, playerId).Bind(2, amountCents).Run();
  Statement record(db_,
                   "UPDATE grants SET amount_cents = ?2, opened_ms = ?3 WHERE id = "
                   "(SELECT MAX(id) FROM grants WHERE player = ?1 AND opened_ms IS NULL)");
  record.Bind(1, playerId).Bind(2, amountCents).Bind(3, NowMs()).Run();
  Exec("COMMIT");
  return player->balanceCents + amountCents;
}

CashOutResult Ledger::CashOut(const CashOutRequest& request) {
  std::lock_guard lock(mutex_);
  const auto player = ReadPlayer(db_, "id = ?1", "", request.playerId);
  if (!player) return {.reason = "未登录"};
  // The repeat check must precede the balance check. With 3000 cents, a first request for 3000
  // pays and leaves 0; its retry would be refused for lack of funds, but instead finds the stored
  // uuid and is answered as paid, with replayed set.
  if (!request.requestId.empty()) {
    Statement earlier(db_, "SELECT uuid FROM cashouts WHERE player = ?1 AND request_id = ?2");
    earlier.Bind(1, request.playerId).Bind(2, request.requestId);
    if (earlier.Step()) return {true, earlier.Text(0), player->balanceCents, "", true};
  }
  if (player->balanceCents < request.amountCents) return {false, "", player->balanceCents, "余额不足"};
  const std::string uuid = NewUuid();
  Exec("BEGIN IMMEDIATE");
  Statement update(db_, "UPDATE players SET balance_cents = balance_cents - ?2 WHERE id = ?1");
  update.Bind(1, request.playerId).Bind(2, request.amountCents).Run();
  // NULLIF turns an empty request id into NULL, which keeps requests without an id clear of the
  // UNIQUE constraint.
  Statement record(db_,
                   "INSERT INTO cashouts(player, uuid, request_id, amount_cents, account, phone, name, created_ms) "
                   "VALUES(?1, ?2, NULLIF(?3, ''), ?4, ?5, ?6, ?7, ?8)");
  record.Bind(1, request.playerId)
      .Bind(2, uuid)
      .Bind(3, request.requestId)
      .Bind(4, request.amountCents)
      .Bind(5, MaskAccount(request.account))
      .Bind(6, MaskAccount(request.phone))
      .Bind(7, MaskName(request.name))
      .Bind(8, NowMs());
  // The balance was already reduced in this transaction, so a failed insert must roll back, or
  // money would leave without a record. The refusal can then report the unchanged balance.
  const bool stored = record.Run();
  Exec(stored ? "COMMIT" : "ROLLBACK");
  if (!stored) return {false, "", player->balanceCents, "提现失败"};
  return {true, uuid, player->balanceCents - request.amountCents, ""};
}

std::optional<CashOutEntry> Ledger::LastCashOut(std::int64_t playerId) {
  std::lock_guard lock(mutex_);
  Statement select(db_, "SELECT uuid, amount_cents, created_ms, name FROM cashouts WHERE player = ?1 ORDER BY id DESC LIMIT 1");
  select.Bind(1, playerId);
  if (!select.Step()) return std::nullopt;
  return CashOutEntry{select.Text(0), select.Int(1), select.Int(2), select.Text(3)};
}

int Ledger::GrantsToday(std::int64_t playerId) {
  std::lock_guard lock(mutex_);
  // Counts by grant time, opened or not, and includes the newcomer envelope added by Login.
  Statement count(db_, "SELECT COUNT(*) FROM grants WHERE player = ?1 AND granted_ms >= ?2");
  count.Bind(1, playerId).Bind(2, LocalMidnightMs());
  return count.Step() ? static_cast<int>(count.Int(0)) : 0;
}

void Ledger::AddReport(const std::string& kind, const std::string& device, const std::string& body) {
  std::lock_guard lock(mutex_);
  Statement insert(db_, "INSERT INTO reports(received_ms, kind, device, body) VALUES(?1, ?2, ?3, ?4)");
  insert.Bind(1, NowMs()).Bind(2, kind).Bind(3, device).Bind(4, body).Run();
}

std::vector<Report> Ledger::Reports(std::int64_t sinceMs, const std::vector<std::string>& kinds) {
  std::lock_guard lock(mutex_);
  std::vector<Report> out;
  Statement select(db_, "SELECT id, received_ms, kind, device, body FROM reports WHERE received_ms >= ?1 ORDER BY id");
  select.Bind(1, sinceMs);
  while (select.Step()) {
    Report report{select.Int(0), select.Int(1), select.Text(2), select.Text(3), select.Text(4)};
    // Filtering here keeps the SQL fixed. An empty kinds returns nothing, and a kind listed twice
    // returns its reports twice.
    for (const std::string& kind : kinds)
      if (report.kind == kind) out.push_back(report);
  }
  return out;
}

std::vector<CashOutEntry> Ledger::RecentCashOuts(int limit) {
  std::lock_guard lock(mutex_);
  std::vector<CashOutEntry> out;
  Statement select(db_, "SELECT uuid, amount_cents, created_ms, name FROM cashouts ORDER BY id DESC LIMIT ?1");
  // SQLite reads a negative limit as no limit.
  select.Bind(1, static_cast<std::int64_t>(limit));
  while (select.Step()) out.push_back({select.Text(0), select.Int(1), select.Int(2), select.Text(3)});
  return out;
}

}  // namespace devserver
