// The preference store: durability across processes, damaged files, type rules, verbatim keys.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/store/player_prefs.h"
#include "engine_services/services_test_util.h"
#include "support/engine_fixture.h"

namespace {

using engine::PlayerPrefs::GetFloat;
using engine::PlayerPrefs::GetInt;
using engine::PlayerPrefs::GetString;
using services_test::LogRecorder;
using services_test::TempDir;

// Runs fn in a child process; fn ends with _exit (no destructors, no flush), like a crash.
int RunChild(const std::function<void()>& fn) {
  // The child works on a copy of this process's memory, including what fn captured by reference.
  // Only what it writes to files can be seen by the parent.
  pid_t pid = fork();
  if (pid == 0) {
    fn();
    // Reached when fn returns normally; without it the child would carry on into the remaining
    // tests.
    _exit(0);
  }
  int status = 0;
  // Waiting first means the child's file is final when the caller opens it. The result is the raw
  // wait status, to be read with macros such as WIFEXITED.
  waitpid(pid, &status, 0);
  return status;
}

// Rows of the prefs table as "key|type|value" read with plain SQLite.
std::map<std::string, std::string> RawRows(const std::string& path) {
  std::map<std::string, std::string> rows;
  sqlite3* db = nullptr;
  // Read-only, so a check can neither create nor change the file. If the file or the table is
  // absent, the prepare below fails and the map stays empty.
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  // quote() writes the value as an SQL literal, which shows how it is stored: the number 12 gives
  // 12, the text 12 gives '12' with its quotes.
  if (sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM prefs", -1, &stmt, nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      auto text = [&](int c) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))); };
      rows[text(0)] = text(1) + "|" + text(2);
    }
  }
  // The statement goes before the connection, because sqlite3_close refuses to close while a
  // statement is still open.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

// Runs SQL on the file without going through the store, creating the file if it does not exist.
void RawExec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
  // SQLite allocates the message, so SQLite must free it; after a success it is null and this does
  // nothing.
  sqlite3_free(error);
  sqlite3_close(db);
}

std::vector<std::filesystem::path> DamagedCopies(const TempDir& dir) {
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    // Only the start of the name is compared, so the part after the dash is free to vary.
    if (entry.path().filename().string().rfind("prefs.sqlite.damaged-", 0) == 0) out.push_back(entry.path());
  }
  return out;
}

TEST(PrefStore, ValuesSetInAFrameSurviveAProcessThatDiesAfterIt) {
  TempDir dir;
  std::string path = dir / "prefs.sqlite";
  int status = RunChild([&] {
    engine::Runtime runtime;
    engine::PrefStore store(path);
    store.Attach(runtime);
    engine::PlayerPrefs::SetInt("MAXSCORE", 4096);
    engine::PlayerPrefs::SetFloat("VOLUME", 0.75f);
    engine::PlayerPrefs::SetString("SKIN", "Wooden");
    // The end of the frame is the only chance to commit here: there is no Save, and the _exit
    // below skips the store's destructor, which would commit too.
    runtime.Step();
    _exit(0);
  });
  // A child killed by a signal is told apart here from one that ran to its end but lost values.
  ASSERT_TRUE(WIFEXITED(status));

  engine::PrefStore reopened(path);
  EXPECT_EQ(GetInt("MAXSCORE"), 4096);
  EXPECT_FLOAT_EQ(GetFloat("VOLUME"), 0.75f);
  EXPECT_EQ(GetString("SKIN"), "Wooden");
  // 0.75 has an exact binary form, so the float reads back as the same short text.
  EXPECT_EQ(RawRows(path), (std::map<std::string, std::string>{
                               {"MAXSCORE", "int|4096"}, {"SKIN", "string|'Wooden'"}, {"VOLUME", "float|0.75"}}));
}

TEST(PrefStore, ADeathBeforeTheFrameEndsKeepsThePreviousSave) {
  TempDir dir;
  std::string path = dir / "prefs.sqlite";
  RunChild([&] {
    engine::Runtime runtime;
    engine::PrefStore store(path);
    store.Attach(runtime);
    engine::PlayerPrefs::SetInt("A", 1);
    engine::PlayerPrefs::SetInt("B", 2);
    runtime.Step();
    // The second frame overwrites, adds and deletes one key each, and no Step follows. The file
    // must therefore still hold A=1 and B=2, without C.
    engine::PlayerPrefs::SetInt("A", 10);
    engine::PlayerPrefs::SetInt("C", 30);
    engine::PlayerPrefs::DeleteKey("B");
    _exit(0);
  });

  engine::PrefStore reopened(path);
  EXPECT_EQ(GetInt("A"), 1);
  EXPECT_EQ(GetInt("B"), 2);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("C"));
}

TEST(PrefStore, AKillDuringCommitsNeverLeavesHalfAFrame) {
  // Each frame writes its own number to all 300 keys, so a partly applied commit would show as two
  // different numbers in one file.
  constexpr int kKeys = 300;
  // The different delays let the kill land at different points in the stream of commits.
  for (int delayMs : {5, 40, 120}) {
    TempDir dir;
    std::string path = dir / "prefs.sqlite";
    int ready[2] = {-1, -1};
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    if (pid == 0) {
      engine::Runtime runtime;
      engine::PrefStore store(path);
      store.Attach(runtime);
      // The loop has no exit: the child ends by SIGKILL alone, so no cleanup code of its own can
      // complete a commit.
      for (int frame = 1;; ++frame) {
        for (int k = 0; k < kKeys; ++k) engine::PlayerPrefs::SetInt("K" + std::to_string(k), frame);
        runtime.Step();
        // The byte is sent once the first frame has been stepped, which is why the parent may
        // expect a value of at least 1.
        if (frame == 1) {
          char byte = 1;
          (void)!write(ready[1], &byte, 1);
        }
      }
    }
    char byte = 0;
    ssize_t got = read(ready[0], &byte, 1);
    if (got == 1) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    // The kill comes before the assertion on got, so that a failed read does not leave the endless
    // child running.
    kill(pid, SIGKILL);
    // Once the child is reaped it is gone and its file locks are released, so the store can be
    // reopened.
    waitpid(pid, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    ASSERT_EQ(got, 1);

    engine::PrefStore reopened(path);
    // -1 stands for a missing key, as frames count from 1.
    int first = GetInt("K0", -1);
    EXPECT_GE(first, 1);
    // A kill during the commit of frame 7 may leave 6 or 7, but it must be the same number for
    // every key.
    for (int k = 0; k < kKeys; ++k) ASSERT_EQ(GetInt("K" + std::to_string(k), -1), first) << "key " << k;
  }
}

TEST(PrefStore, DestructionAndSaveCommitWithoutAFrame) {
  TempDir dir;
  std::string path = dir / "prefs.sqlite";
  {
    engine::PrefStore store(path);
    engine::PlayerPrefs::SetInt("SAVED", 1);
    engine::PlayerPrefs::Save();
    // Read through a second connection while the store is still open, so the value has reached the
    // file and not just the store's memory.
    EXPECT_EQ(RawRows(path).at("SAVED"), "int|1");
    // No Save follows; the end of the block has to write this one.
    engine::PlayerPrefs::SetInt("ON_CLOSE", 2);
  }
  EXPECT_EQ(RawRows(path).at("ON_CLOSE"), "int|2");
  // A destroyed store must no longer be the current one, since the static PlayerPrefs functions
  // find their store that way.
  EXPECT_EQ(engine::PrefStore::Current(), nullptr);
}

// A damaged file is moved aside, reported with both paths, and a fresh store works.
TEST(PrefStore, DamagedFilesAreMovedAsideAndAFreshStoreStarts) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> damage;
  };
  // The first three files never held a usable prefs table: plain bytes, a table with other
  // columns, and a valid database without the table. The fourth begins as a real store and is
  // damaged afterwards.
  std::vector<Case> cases = {
      {"garbage bytes",
       [](const std::string& path) {
         std::ofstream out(path, std::ios::binary);
         for (int i = 0; i < 512; ++i) out << "not a database \x01\x02\x03";
       }},
      {"wrong schema",
       [](const std::string& path) { RawExec(path, "CREATE TABLE prefs(name TEXT, data BLOB);"); }},
      {"other tables only",
       [](const std::string& path) { RawExec(path, "CREATE TABLE scores(value INTEGER);"); }},
      {"corrupted page",
       [](const std::string& path) {
         {
           // The inner block closes the store, which commits its values, before the bytes of its
           // file are changed.
           engine::PrefStore store(path);
           // 400 values of 100 characters make at least 40,000 bytes, so the range overwritten
           // below lies well inside the file.
           for (int i = 0; i < 400; ++i) store.Set("key" + std::to_string(i), std::string(100, 'x'));
         }
         // Opening for both input and output keeps the content; output alone would truncate the
         // file.
         std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
         // Bytes 4104 to 6103 are overwritten. With pages of 4096 bytes this leaves the first page
         // whole, so the file still looks like a database and the damage shows only when later
         // pages are read.
         file.seekp(4096 + 8);
         for (int i = 0; i < 2000; ++i) file.put(static_cast<char>(0xA5));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string path = dir / "prefs.sqlite";
    c.damage(path);
    // Taken before the store opens the file, to show afterwards that the moved file kept its full
    // size.
    std::uintmax_t damagedSize = std::filesystem::file_size(path);

    // The recorder must exist before the store, because the damage is reported while the store is
    // being opened.
    LogRecorder log;
    {
      engine::PrefStore store(path);
      EXPECT_FALSE(store.Has("key0"));
      std::vector<std::filesystem::path> moved = DamagedCopies(dir);
      ASSERT_EQ(moved.size(), 1u);
      EXPECT_EQ(std::filesystem::file_size(moved[0]), damagedSize);
      std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
      ASSERT_EQ(errors.size(), 1u);
      // The space matters: the moved file's name begins with the original path, so searching for
      // the path alone would also match the new name.
      EXPECT_NE(errors[0].find(path + " "), std::string::npos) << errors[0];
      EXPECT_NE(errors[0].find(moved[0].string()), std::string::npos) << errors[0];
      store.Set("FRESH", 5);
      EXPECT_TRUE(store.Commit());
    }
    engine::PrefStore reopened(path);
    EXPECT_EQ(GetInt("FRESH"), 5);
    // Still the one error from the first opening: the fresh file opens without a complaint.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
  }
}

// What each getter answers for each stored type, read back from disk.
TEST(PlayerPrefs, GettersFollowTheTypeRules) {
  TempDir dir;
  std::string path = dir / "prefs.sqlite";
  {
    engine::PrefStore store(path);
    engine::PlayerPrefs::SetInt("I", 7);
    engine::PlayerPrefs::SetFloat("F", 2.5f);
    engine::PlayerPrefs::SetString("S", "x");
    engine::PlayerPrefs::SetString("DIGITS", "12");
    engine::PlayerPrefs::SetInt("NEG", -3);
  }
  engine::PrefStore store(path);
  // Each getter is asked with the default -1, -1.0 or "def", so those values mean that the stored
  // type was refused. An int can be read as a float, but a float is not read as an int, and the
  // text "12" is not parsed as a number.
  struct Row {
    const char* key;
    int asInt;
    float asFloat;
    const char* asString;
  };
  const Row rows[] = {
      {"I", 7, 7.0f, "def"},     {"F", -1, 2.5f, "def"},   {"S", -1, -1.0f, "x"},
      {"DIGITS", -1, -1.0f, "12"}, {"NEG", -3, -3.0f, "def"}, {"MISSING", -1, -1.0f, "def"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    EXPECT_EQ(GetInt(r.key, -1), r.asInt);
    EXPECT_FLOAT_EQ(GetFloat(r.key, -1.0f), r.asFloat);
    EXPECT_EQ(GetString(r.key, "def"), r.asString);
    EXPECT_EQ(engine::PlayerPrefs::HasKey(r.key), std::string(r.key) != "MISSING");
  }

  // Setting another type replaces the value and its type.
  engine::PlayerPrefs::SetString("I", "now text");
  // The new type counts at once, before any commit: the old 7 is no longer answered.
  EXPECT_EQ(GetInt("I", -1), -1);
  EXPECT_EQ(GetString("I"), "now text");
}

TEST(PlayerPrefs, ReadsRowsSeededByATool) {
  TempDir dir;
  std::string path = dir / "prefs.sqlite";
  // The value column has no declared type, so SQLite keeps each value in the form in which it was
  // inserted.
  RawExec(path,
          "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
          "INSERT INTO prefs VALUES('COINS', 'int', 250), ('SPEED', 'float', 1.5), ('NAME', 'string', 'Ann'),"
          "('ODD', 'bool', 1);");
  LogRecorder log;
  engine::PrefStore store(path);
  EXPECT_EQ(GetInt("COINS"), 250);
  EXPECT_FLOAT_EQ(GetFloat("SPEED"), 1.5f);
  EXPECT_EQ(GetString("NAME"), "Ann");
  // A row with an unknown type is left out with one warning; it does not make the whole file count
  // as damaged.
  EXPECT_FALSE(store.Has("ODD"));
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(DamagedCopies(dir).empty());
}

TEST(PlayerPrefs, DeleteAllClearsTheStoreAtTheNextCommit) {
  TempDir dir;
  std::string path = dir / "prefs.sqlite";
  // Declared before the store, so it outlives the store that is attached to it.
  engine::Runtime runtime;
  {
    engine::PrefStore store(path);
    store.Attach(runtime);
    engine::PlayerPrefs::SetInt("A", 1);
    engine::PlayerPrefs::SetInt("B", 2);
    runtime.Step();
    engine::PlayerPrefs::DeleteAll();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("A"));
    // DeleteAll takes effect for readers at once, but the file keeps both rows until the frame
    // ends.
    EXPECT_EQ(RawRows(path).size(), 2u);
    // Set after DeleteAll in the same frame, this key must survive the commit that clears the
    // others.
    engine::PlayerPrefs::SetInt("C", 3);
    runtime.Step();
    EXPECT_EQ(RawRows(path), (std::map<std::string, std::string>{{"C", "int|3"}}));
  }
  engine::PrefStore reopened(path);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("A"));
  EXPECT_EQ(GetInt("C"), 3);
}

TEST(PlayerPrefs, KeysAndValuesWithQuotesAndSqlAreStoredVerbatim) {
  TempDir dir;
  std::string path = dir / "prefs.sqlite";
  const std::vector<std::string> keys = {
      "it's", "\"quoted\"", "x'); DROP TABLE prefs; --", "a' OR '1'='1", "semi;colon", "", "line\nbreak", "日本語",
  };
  {
    engine::PrefStore store(path);
    for (const std::string& key : keys) engine::PlayerPrefs::SetString(key, "v:" + key);
    engine::PlayerPrefs::Save();
    // If the key were pasted into the SQL text, its OR '1'='1' would match every row. Of the 8
    // keys, exactly 7 must remain.
    engine::PlayerPrefs::DeleteKey("a' OR '1'='1");
  }
  std::map<std::string, std::string> rows = RawRows(path);
  EXPECT_EQ(rows.size(), keys.size() - 1);
  engine::PrefStore reopened(path);
  for (const std::string& key : keys) {
    if (key == "a' OR '1'='1") {
      EXPECT_FALSE(engine::PlayerPrefs::HasKey(key));
    } else {
      EXPECT_EQ(GetString(key), "v:" + key) << key;
    }
  }
}

TEST(PrefStore, AFailedCommitIsLoggedAndRetriedLater) {
  TempDir dir;
  std::string path = dir / "prefs.sqlite";
  engine::PrefStore store(path);
  store.Set("KEPT", 9);
  ASSERT_TRUE(store.Commit());

  // Another process holds the file locked.
  sqlite3* other = nullptr;
  sqlite3_open(path.c_str(), &other);
  // EXCLUSIVE takes the lock immediately instead of at the first write, so the store's next commit
  // is certain to meet it.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  LogRecorder log;
  store.Set("LATER", 1);
  EXPECT_FALSE(store.Commit());
  EXPECT_FALSE(store.Commit());
  // Two failed commits in a row give one error, so a lasting lock does not fill the log.
  EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // Nothing is set again before this commit, so LATER must have stayed pending through both
  // failures.
  EXPECT_TRUE(store.Commit());
  EXPECT_EQ(RawRows(path), (std::map<std::string, std::string>{{"KEPT", "int|9"}, {"LATER", "int|1"}}));
}

TEST(PlayerPrefs, WithoutAStoreAnswersDefaultsAndWarns) {
  ASSERT_EQ(engine::PrefStore::Current(), nullptr);
  LogRecorder log;
  // Without a store the value is dropped, not kept for later: the getter below answers its default
  // 3, not 5.
  engine::PlayerPrefs::SetInt("X", 5);
  EXPECT_EQ(GetInt("X", 3), 3);
  EXPECT_EQ(GetString("X", "d"), "d");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("X"));
  EXPECT_GE(log.Texts(engine::LogLevel::Warning).size(), 1u);
}

}  // namespace

namespace {

TEST(PlayerPrefs, ValuesOfTheWrongFormAreLoggedOnceAndAnswerTheDefault) {
  TempDir dir;
  std::string path = dir / "prefs.sqlite";
  // The untyped column lets '12' stay text under the type int. 5000000000 is a valid SQLite
  // integer, but lies above the 32-bit maximum of 2147483647.
  RawExec(path,
          "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
          "INSERT INTO prefs VALUES('TEXT_INT', 'int', 'abc'), ('DIGITS_AS_TEXT', 'int', '12'),"
          "('FRACTION_INT', 'int', 2.5), ('BIG_INT', 'int', 5000000000), ('TEXT_FLOAT', 'float', 'fast'),"
          "('NULL_STRING', 'string', NULL), ('BLOB_STRING', 'string', x'00ff'),"
          "('GOOD', 'int', 7), ('INT_AS_FLOAT', 'float', 3), ('NUMBER_STRING', 'string', 'x');");
  // Holds the bad rows alone; GOOD, INT_AS_FLOAT and NUMBER_STRING have a form that fits their
  // type and must cause no warning.
  const std::map<std::string, std::string> forms = {
      {"TEXT_INT", "text, not of its type 'int'"},        {"DIGITS_AS_TEXT", "text, not of its type 'int'"},
      {"FRACTION_INT", "a fraction, not of its type 'int'"}, {"BIG_INT", "an integer beyond 32 bits, not of its type 'int'"},
      {"TEXT_FLOAT", "text, not of its type 'float'"},    {"NULL_STRING", "NULL, not of its type 'string'"},
      {"BLOB_STRING", "a blob, not of its type 'string'"},
  };
  // The second launch must warn again, which shows that loading leaves the bad rows in the file.
  // The recorder is new each time, so its counts start at zero.
  for (int launch = 0; launch < 2; ++launch) {
    LogRecorder log;
    engine::Runtime runtime;
    engine::PrefStore store(path);
    store.Attach(runtime);
    for (const auto& [key, form] : forms) {
      EXPECT_EQ(log.Count(engine::LogLevel::Warning, "PrefStore: the value of \"" + key + "\" is " + form +
                                                         "; the key answers its default until it is set again"),
                1)
          << key;
      EXPECT_FALSE(store.Has(key)) << key;
    }
    EXPECT_EQ(GetInt("TEXT_INT", 42), 42);
    EXPECT_EQ(GetInt("BIG_INT", 42), 42);
    EXPECT_FLOAT_EQ(GetFloat("TEXT_FLOAT", 1.5f), 1.5f);
    EXPECT_EQ(GetString("NULL_STRING", "d"), "d");
    EXPECT_EQ(GetInt("GOOD"), 7);
    // A whole number is accepted under the type float, while a fraction under the type int is not.
    EXPECT_FLOAT_EQ(GetFloat("INT_AS_FLOAT"), 3.0f);
    // Reading again, and frames passing, say nothing more.
    GetInt("TEXT_INT", 0);
    runtime.Step();
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), forms.size());
  }
  // Setting the key again replaces the bad row.
  {
    engine::PrefStore store(path);
    engine::PlayerPrefs::SetInt("TEXT_INT", 5);
  }
  EXPECT_EQ(RawRows(path).at("TEXT_INT"), "int|5");
}

TEST(PrefStore, ACommitFailingAtQuitSaysPlainlyThatTheChangesWereNotSaved) {
  TempDir dir;
  testing_support::HeadlessGame game({.dataDir = dir.path()});
  const std::string path = dir / "prefs.sqlite";
  engine::PlayerPrefs::SetInt("BEFORE", 1);
  // The frame puts BEFORE into the file, so that the deletion below has a stored row to act on.
  game.Frames(1);
  sqlite3* other = nullptr;
  sqlite3_open(path.c_str(), &other);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  LogRecorder log;
  engine::PlayerPrefs::SetInt("COINS", 250);
  engine::PlayerPrefs::SetString("SKIN", "Wooden");
  engine::PlayerPrefs::DeleteKey("BEFORE");
  game.engine().Quit();
  game.engine().prefs().CommitAtExit();
  const std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  // The 3 keys are the two that were set and the one that was deleted: a deletion counts as an
  // unsaved change too.
  EXPECT_EQ(errors[0], "PrefStore: this run's changes were not saved: 3 keys could not be written to " + path +
                           " (database is locked)");
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The row is still there because its deletion was lost as well. The lock has to be released
  // before this read, as it shuts out readers too.
  EXPECT_EQ(RawRows(path), (std::map<std::string, std::string>{{"BEFORE", "int|1"}}));
}

TEST(PrefStore, ACommitRefusedByAReaderIsRolledBackAndTheNextOneSucceeds) {
  TempDir dir;
  std::string path = dir / "prefs.sqlite";
  engine::PrefStore store(path);
  store.Set("A", 1);
  ASSERT_TRUE(store.Commit());

  // A reader in the middle of a query holds a shared lock, so the commit cannot finish.
  sqlite3* reader = nullptr;
  sqlite3_open(path.c_str(), &reader);
  sqlite3_stmt* query = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT key FROM prefs", -1, &query, nullptr), SQLITE_OK);
  // A single step leaves the query unfinished, and it is the unfinished query that keeps the
  // shared lock.
  ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
  LogRecorder log;
  store.Set("B", 2);
  // SQLite lets a writer begin beside a reader, but completing the commit needs the file
  // exclusively. The failure thus comes with a transaction open, and unless that is rolled back
  // the next commit could not begin its own.
  EXPECT_FALSE(store.Commit());
  sqlite3_finalize(query);
  sqlite3_close(reader);

  EXPECT_TRUE(store.Commit());
  store.Set("C", 3);
  EXPECT_TRUE(store.Commit());
  EXPECT_EQ(RawRows(path), (std::map<std::string, std::string>{{"A", "int|1"}, {"B", "int|2"}, {"C", "int|3"}}));
  // The first success after a failure is logged, so the log also shows when the trouble ended.
  EXPECT_TRUE(log.Has("PrefStore: saving " + path + " works again"));
}

// The default VFS with a count of syncs per file name: sqlite opens files through it once it
// is registered as the default.
class SyncCountingVfs {
 public:
  SyncCountingVfs() {
    base_ = sqlite3_vfs_find(nullptr);
    // Starting from a copy, every VFS function except xOpen stays the default one.
    vfs_ = *base_;
    vfs_.zName = "kestrel-sync-counting";
    // SQLite allocates this many bytes for each open file, so the size must cover File and the
    // default VFS's own file behind it.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &Open;
    current_ = this;
    // The 1 makes it the default, so a store that names no VFS opens its files through it.
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~SyncCountingVfs() {
    // Connections opened through this VFS must be closed by now, since they still use its
    // functions and memory.
    sqlite3_vfs_unregister(&vfs_);
    current_ = nullptr;
  }
  SyncCountingVfs(const SyncCountingVfs&) = delete;
  SyncCountingVfs& operator=(const SyncCountingVfs&) = delete;

  int Syncs(const std::string& fileName) {
    std::lock_guard lock(mutex_);
    // A name that has not been synced is added with a count of zero, so asking for it answers 0.
    return syncs_[fileName];
  }

 private:
  // Our file, with the default VFS's file right behind it.
  struct File {
    // Must stay the first member: SQLite passes a sqlite3_file pointer, which is cast to File and
    // back.
    sqlite3_file base;
    // A plain array, because SQLite supplies raw memory and no constructor runs on it.
    char name[64];
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real(); }

  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<SyncCountingVfs*>(vfs->pAppData);
    auto* f = reinterpret_cast<File*>(file);
    // SQLite calls xClose after a failed open if pMethods is set, so it stays null until the real
    // file has its methods.
    f->base.pMethods = nullptr;
    // SQLite passes a null name for temporary files, which are counted under "". Others are
    // counted by file name without the folder, cut to 63 characters.
    std::snprintf(f->name, sizeof f->name, "%s", std::filesystem::path(name ? name : "").filename().c_str());
    // The default VFS gets its own structure and not our copy, whose pAppData now points to this
    // class.
    const int rc = self->base_->xOpen(self->base_, name, f->real(), flags, outFlags);
    if (f->real()->pMethods) f->base.pMethods = &kMethods;
    return rc;
  }
  static int Sync(sqlite3_file* f, int flags) {
    {
      std::lock_guard lock(current_->mutex_);
      // xSync receives only the file, so the counter is reached through current_; this allows one
      // living instance at a time. The lock is released before the real sync, which may be slow.
      ++current_->syncs_[reinterpret_cast<File*>(f)->name];
    }
    return Real(f)->pMethods->xSync(Real(f), flags);
  }
  // Version 1 of the methods: no shared memory or memory mapping, which a rollback journal does not need.
  static constexpr sqlite3_io_methods kMethods = {
      1,
      [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
      [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), b, n, o); },
      [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xWrite(Real(f), b, n, o); },
      [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); },
      &Sync,
      [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
      [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
      [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
      [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
      [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
      [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
      [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
  };

  static inline SyncCountingVfs* current_ = nullptr;
  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs vfs_{};
  std::mutex mutex_;
  std::map<std::string, int> syncs_;
};

TEST(PrefStore, TheSaveIsOneFileAndEveryCommitSyncsIt) {
  TempDir dir;
  const std::string path = dir / "prefs.sqlite";
  {
    // Declared first and so destroyed last, after the store has closed its files through it.
    SyncCountingVfs vfs;
    engine::Runtime runtime;
    engine::PrefStore store(path);
    store.Attach(runtime);
    for (int frame = 1; frame <= 3; ++frame) {
      // The count is compared with the one before the frame, so the test demands a new sync
      // without fixing how many a commit makes.
      const int before = vfs.Syncs("prefs.sqlite");
      engine::PlayerPrefs::SetInt("FRAME", frame);
      runtime.Step();
      EXPECT_GT(vfs.Syncs("prefs.sqlite"), before) << "frame " << frame;
    }
    // The journal has to reach the disk as well, or an interrupted commit could not be rolled back
    // after a power loss.
    EXPECT_GT(vfs.Syncs("prefs.sqlite-journal"), 0);
  }

  // On the default file system (the counting one has no shared memory, so it could not run a
  // WAL even if asked): while the store is open and between commits the whole save is
  // prefs.sqlite, with no journal or WAL beside it, and a copy of that file alone holds the
  // last commit.
  engine::Runtime runtime;
  engine::PrefStore store(path);
  store.Attach(runtime);
  engine::PlayerPrefs::SetInt("FRAME", 4);
  runtime.Step();
  EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
  EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* mode = nullptr;
  // WAL mode is recorded in the database file, so this separate connection would answer "wal" if
  // the store had switched to it.
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr);
  ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "delete");
  sqlite3_finalize(mode);
  sqlite3_close(db);
  TempDir elsewhere;
  // Copied while the store is still open and into a folder of its own, so no neighbouring file can
  // supply missing data. The expected 4 comes from the second store, not from the three counted
  // frames.
  std::filesystem::copy_file(path, elsewhere / "prefs.sqlite");
  EXPECT_EQ(RawRows(elsewhere / "prefs.sqlite"), (std::map<std::string, std::string>{{"FRAME", "int|4"}}));
}

}  // namespace
