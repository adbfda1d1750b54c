/*
 * Keeps preferences in one SQLite table: Open loads the rows into a map, and Write applies a batch
 * of changes as one transaction. Open connects, sets the journal mode, checks the file and its
 * schema, prepares the statements Write reuses, and only then loads the rows. Its result separates
 * a damaged or foreign file from other failures such as a locked one, and after anything but Ok
 * the database is closed and the map empty. Errors travel back as text in the caller's string.
 */
#include "engine/store/pref_database.h"

#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/log/log.h"

namespace engine {
namespace {

// How long a commit waits for another process (a tool reading the save) to release the file.
constexpr int kBusyTimeoutMs = 250;

// Extended result codes keep the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and
// 779 & 0xff is 11, SQLITE_CORRUPT. Busy, I/O and other errors do not count as damage.
bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  // The text is fetched before its size, because fetching may convert the value and
  // sqlite3_column_bytes then counts the converted form. The explicit size keeps embedded zero
  // bytes; a NULL column gives an empty string.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  int size = sqlite3_column_bytes(stmt, column);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

const char* StorageName(int storage) {
  switch (storage) {
    case SQLITE_INTEGER: return "an integer";
    case SQLITE_FLOAT: return "a fraction";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "a blob";
    default: return "NULL";
  }
}

// The row's value in the form its type asks for: 'int' an integer of 32 bits, 'float' a
// number, 'string' text; nullopt for anything else.
std::optional<PrefValue> ReadValue(sqlite3_stmt* stmt, const std::string& type) {
  // The storage class is checked first because SQLite's column readers convert silently: the text
  // "abc" read as an integer would give 0.
  const int storage = sqlite3_column_type(stmt, 2);
  if (type == "int") {
    if (storage != SQLITE_INTEGER) return std::nullopt;
    const std::int64_t v = sqlite3_column_int64(stmt, 2);
    // 2147483648 is refused here rather than wrapped to a negative int.
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return PrefValue(std::in_place_type<int>, static_cast<int>(v));
  }
  if (type == "float") {
    // An integer cell is fine for a float, so a stored 3 reads as 3.0f.
    if (storage != SQLITE_INTEGER && storage != SQLITE_FLOAT) return std::nullopt;
    return PrefValue(std::in_place_type<float>, static_cast<float>(sqlite3_column_double(stmt, 2)));
  }
  if (storage != SQLITE_TEXT) return std::nullopt;
  return PrefValue(std::in_place_type<std::string>, ColumnText(stmt, 2));
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return s;
}

}  // namespace

void PrefDatabase::DbClose::operator()(sqlite3* db) const { sqlite3_close(db); }
void PrefDatabase::StmtFinalize::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

PrefDatabase::PrefDatabase() = default;
PrefDatabase::~PrefDatabase() { Close(); }

void PrefDatabase::Close() {
  // Statements go before the connection: sqlite3_close refuses with SQLITE_BUSY, and leaves the
  // connection open, while a prepared statement still exists.
  upsert_.reset();
  erase_.reset();
  eraseAll_.reset();
  begin_.reset();
  commit_.reset();
  rollback_.reset();
  db_.reset();
}

std::string PrefDatabase::Message() const {
  return db_ ? sqlite3_errmsg(db_.get()) : "no database";
}

PrefDatabase::Statement PrefDatabase::Prepare(const char* sql, std::string& error) {
  sqlite3_stmt* stmt = nullptr;
  // The persistent flag tells SQLite that the statement may be kept and reused for long; -1 reads
  // the SQL up to its terminator.
  int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  Statement owned(stmt);
  if (rc != SQLITE_OK) {
    error = Message();
    return nullptr;
  }
  return owned;
}

bool PrefDatabase::Exec(const char* sql, std::string& error) {
  char* message = nullptr;
  int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    // The message can be null even on failure, so the text of the code stands in. SQLite allocated
    // the message, hence sqlite3_free.
    error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return false;
  }
  return true;
}

PrefDatabase::OpenResult PrefDatabase::Open(const std::string& path,
                                            std::map<std::string, PrefValue>& values,
                                            std::string& error) {
  Close();
  values.clear();
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Taken over before rc is checked, because SQLite usually hands out a connection even when
  // opening fails, and that one must be closed too.
  db_.reset(raw);
  if (rc != SQLITE_OK) {
    // Copied before Close, as the message belongs to the connection. raw is null only when SQLite
    // could not allocate one.
    error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    Close();
    return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
  }
  sqlite3_extended_result_codes(db_.get(), 1);
  sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
  OpenResult result = CheckAndPrepare(values, error);
  // Closing lets go of the file, so the caller can move a damaged one aside, and clearing drops
  // rows loaded before the failure.
  if (result != OpenResult::Ok) {
    Close();
    values.clear();
  }
  return result;
}

PrefDatabase::OpenResult PrefDatabase::CheckAndPrepare(std::map<std::string, PrefValue>& values,
                                                       std::string& error) {
  // Rollback journal with full sync: each commit is on disk when it returns, and between
  // commits the whole save is the single file prefs.sqlite, which a tool can copy or seed.
  // (WAL would keep recent commits in a side file and, at its default sync level, may drop
  // the last ones on power loss.)
  {
    Statement mode = Prepare("PRAGMA journal_mode=DELETE", error);
    // SQLite reads a file lazily, so one that is not a database may first show up here rather than
    // in sqlite3_open_v2. That is why both the prepare and the step are tested for damage.
    if (!mode) return IsDamage(sqlite3_errcode(db_.get())) ? OpenResult::Damaged : OpenResult::Failed;
    int rc = sqlite3_step(mode.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
      error = Message();
      return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
  }
  if (!Exec("PRAGMA synchronous=FULL", error)) return OpenResult::Failed;

  Statement check = Prepare("PRAGMA quick_check", error);
  if (!check) return IsDamage(sqlite3_errcode(db_.get())) ? OpenResult::Damaged : OpenResult::Failed;
  int rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) {
    error = Message();
    return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
  }
  // A sound file gives the single row "ok". Otherwise the rows describe problems, and the first
  // one is enough for the error.
  std::string verdict = ColumnText(check.get(), 0);
  check.reset();
  if (verdict != "ok") {
    // Line breaks become spaces so the error stays on one line.
    for (char& c : verdict) c = c == '\n' ? ' ' : c;
    error = "quick_check: " + verdict;
    return OpenResult::Damaged;
  }

  // Must come before the statements below: they name the table prefs, and preparing them fails
  // until it exists.
  OpenResult schema = CheckSchema(error);
  if (schema != OpenResult::Ok) return schema;

  // excluded is the row the INSERT tried to add, so an existing key gets its type and value
  // replaced together, as when an int key is set to a string.
  upsert_ = Prepare(
      "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
      error);
  erase_ = Prepare("DELETE FROM prefs WHERE key = ?1", error);
  eraseAll_ = Prepare("DELETE FROM prefs", error);
  // IMMEDIATE takes the write lock at the start, so a competing writer is met at BEGIN rather than
  // halfway through the changes.
  begin_ = Prepare("BEGIN IMMEDIATE", error);
  commit_ = Prepare("COMMIT", error);
  rollback_ = Prepare("ROLLBACK", error);
  if (!upsert_ || !erase_ || !eraseAll_ || !begin_ || !commit_ || !rollback_) return OpenResult::Failed;
  return LoadAll(values, error);
}

PrefDatabase::OpenResult PrefDatabase::CheckSchema(std::string& error) {
  // Columns of prefs: expect key (the primary key), type, value in this order.
  Statement info = Prepare("SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", error);
  if (!info) return IsDamage(sqlite3_errcode(db_.get())) ? OpenResult::Damaged : OpenResult::Failed;
  std::vector<std::pair<std::string, int>> columns;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
    // pk is the column's place in the primary key counting from 1, or 0 outside it. Names are put
    // in upper case because SQLite ignores case in them, so a table made with "Key" also matches.
    columns.emplace_back(Upper(ColumnText(info.get(), 0)), sqlite3_column_int(info.get(), 1));
  }
  if (rc != SQLITE_DONE) {
    error = Message();
    return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
  }
  if (!columns.empty()) {
    bool ok = columns.size() == 3 && columns[0] == std::pair<std::string, int>{"KEY", 1} &&
              columns[1] == std::pair<std::string, int>{"TYPE", 0} &&
              columns[2] == std::pair<std::string, int>{"VALUE", 0};
    if (ok) return OpenResult::Ok;
    error = "wrong schema: table prefs does not have the columns key, type, value";
    return OpenResult::Damaged;
  }

  // No prefs table: a new file, unless it holds tables of something else.
  Statement tables = Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", error);
  if (!tables) return OpenResult::Failed;
  if (sqlite3_step(tables.get()) != SQLITE_ROW) {
    error = Message();
    return OpenResult::Failed;
  }
  // Tables of something else mean this is not a preference file, so it is reported as Damaged
  // instead of getting a prefs table added.
  if (sqlite3_column_int(tables.get(), 0) != 0) {
    error = "wrong schema: no table prefs";
    return OpenResult::Damaged;
  }
  tables.reset();
  // value has no declared type on purpose of storage: SQLite then applies no affinity and keeps
  // integers, fractions and text as they were bound, which ReadValue relies on.
  if (!Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)", error)) return OpenResult::Failed;
  return OpenResult::Ok;
}

PrefDatabase::OpenResult PrefDatabase::LoadAll(std::map<std::string, PrefValue>& values, std::string& error) {
  Statement select = Prepare("SELECT key, type, value FROM prefs", error);
  if (!select) return IsDamage(sqlite3_errcode(db_.get())) ? OpenResult::Damaged : OpenResult::Failed;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    std::string key = ColumnText(select.get(), 0);
    std::string type = ColumnText(select.get(), 1);
    // A bad row costs only its own key: it is logged and left out while loading goes on.
    if (type != "int" && type != "float" && type != "string") {
      Log::Warning("PrefStore: ignoring key \"" + LogExcerpt(key) + "\" of unknown type \"" + LogExcerpt(type) + "\"");
      continue;
    }
    if (std::optional<PrefValue> value = ReadValue(select.get(), type)) {
      values[key] = std::move(*value);
    } else {
      // Still the stored class: ReadValue refuses a cell before any read that would convert it.
      const int storage = sqlite3_column_type(select.get(), 2);
      // An integer in an 'int' row can only have been refused for its range, for example
      // 3000000000.
      const std::string form = type == "int" && storage == SQLITE_INTEGER ? "an integer beyond 32 bits"
                                                                          : StorageName(storage);
      Log::Warning("PrefStore: the value of \"" + LogExcerpt(key) + "\" is " + form + ", not of its type '" + type +
                   "'; the key answers its default until it is set again");
    }
  }
  // Only SQLITE_DONE means the whole table was read; any other code broke the loop off partway.
  if (rc != SQLITE_DONE) {
    error = Message();
    return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
  }
  return OpenResult::Ok;
}

// Applies the wipe and the changes as a unit: the first failing step stops the rest, and whatever
// transaction is still open is rolled back. The caller keeps its changes, which are only read
// here.
bool PrefDatabase::Write(bool deleteAll, const Changes& changes, std::string& error) {
  if (!db_) {
    error = "the store file is not open";
    return false;
  }
  auto run = [&](sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    // The message is copied first, since later SQLite calls may replace it. The reset makes the
    // statement ready for the next key, and clearing the bindings drops pointers into the caller's
    // strings.
    if (rc != SQLITE_DONE) error = Message();
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
  };
  // When BEGIN fails no transaction is open, so there is nothing to roll back.
  if (!run(begin_.get())) return false;
  // The wipe runs before the changes so that they survive it: deleteAll with a set to 1 leaves
  // exactly the row a.
  bool ok = !deleteAll || run(eraseAll_.get());
  for (auto it = changes.begin(); ok && it != changes.end(); ++it) {
    const std::string& key = it->first;
    const std::optional<PrefValue>& value = it->second;
    sqlite3_stmt* stmt = value ? upsert_.get() : erase_.get();
    // SQLITE_STATIC makes SQLite use the bytes without copying. That holds because key and value
    // live in changes, which stays untouched until run has cleared the bindings.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
      if (const int* i = std::get_if<int>(&*value)) {
        sqlite3_bind_text(stmt, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 3, *i);
      } else if (const float* f = std::get_if<float>(&*value)) {
        sqlite3_bind_text(stmt, 2, "float", -1, SQLITE_STATIC);
        // Widening a float to double loses nothing, so 0.1f is stored as about 0.10000000149 and
        // narrows back to the same float on load.
        sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
      } else {
        const std::string& s = std::get<std::string>(*value);
        sqlite3_bind_text(stmt, 2, "string", -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      }
    }
    ok = run(stmt);
  }
  // COMMIT can fail as well, for instance while another process is reading, and may leave the
  // transaction open for the branch below.
  if (ok) ok = run(commit_.get());
  // Autocommit is off only inside a transaction. After some errors, such as a full disk, SQLite
  // may already have rolled back by itself, and another ROLLBACK would fail.
  if (!ok && !sqlite3_get_autocommit(db_.get())) {
    std::string ignored;
    // The first error is parked here, because a failing ROLLBACK would overwrite it through run;
    // the second swap brings it back.
    std::swap(ignored, error);
    run(rollback_.get());
    std::swap(ignored, error);
  }
  return ok;
}

}  // namespace engine
