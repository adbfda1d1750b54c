// engine/store/pref_database: the SQLite file behind PrefStore (internal to engine/store).
//
//   PrefDatabase db;
//   db.Open(path, values, error)        -> Ok | Damaged | Failed; Ok loads every row into values
//   db.Write(deleteAll, changes, error) one transaction: optional DELETE of all rows, then the
//                                       changes (nullopt = delete the key); false on failure
// Every statement is prepared once and takes its keys and values as bound parameters.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/store/player_prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefDatabase {
 public:
  enum class OpenResult { Ok, Damaged, Failed };
  using Changes = std::map<std::string, std::optional<PrefValue>>;

  PrefDatabase();
  ~PrefDatabase();
  PrefDatabase(const PrefDatabase&) = delete;
  PrefDatabase& operator=(const PrefDatabase&) = delete;

  OpenResult Open(const std::string& path, std::map<std::string, PrefValue>& values, std::string& error);
  void Close();
  bool isOpen() const { return db_ != nullptr; }
  bool Write(bool deleteAll, const Changes& changes, std::string& error);

 private:
  struct DbClose { void operator()(sqlite3* db) const; };
  struct StmtFinalize { void operator()(sqlite3_stmt* stmt) const; };
  using Statement = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

  OpenResult CheckAndPrepare(std::map<std::string, PrefValue>& values, std::string& error);
  OpenResult CheckSchema(std::string& error);
  OpenResult LoadAll(std::map<std::string, PrefValue>& values, std::string& error);
  Statement Prepare(const char* sql, std::string& error);
  bool Exec(const char* sql, std::string& error);
  std::string Message() const;

  std::unique_ptr<sqlite3, DbClose> db_;
  Statement upsert_;
  Statement erase_;
  Statement eraseAll_;
  Statement begin_;
  Statement commit_;
  Statement rollback_;
};

}  // namespace engine
