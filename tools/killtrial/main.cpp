// kestrel-killtrial: kills the game at random moments and inside its commits, then checks that
// nothing of the save was damaged or lost.
//
//   kestrel-killtrial [--trials N] [--seed S] [--keep]
//
// Each trial starts `kestrel --headless` on one data folder (kept across the trials, as a
// player's is) under scripted play, and kills it (SIGKILL): at a random moment, just before a
// random file sync, or just before a random page write (the last two through the preloaded
// kill_preload library). After each kill it checks
//   - the store: PRAGMA integrity_check is "ok", and every row's value has its type's form
//     ('int' an integer of 32 bits, 'float' a number, 'string' text);
//   - the host's JSON files parse;
//   - the game starts again (a short headless run ends with status 0) without moving any file
//     aside and without a "damaged" line in its output;
//   - which keys stored before the run are gone after it (reported, not failed: the game
//     itself deletes the board's keys when a game ends).
// Prints one line per trial and a summary; exits 1 when any check failed.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/host/json_file.h"
#include "engine/json/bounded_json.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Game time of the scripted play.
constexpr int kPlaySeconds = 3600;
// Game time a killed run may take (it is killed long before): a week, since frames under a
// full-screen ad nobody closes cost almost nothing, and an hour of them passes in a second.
constexpr int kRunSeconds = 7 * 24 * 3600;
// Real time a trial waits for a kill inside a commit before killing it anyway.
constexpr auto kCommitKillWait = std::chrono::seconds(20);
// The kill inside a commit comes before a sync or a page write drawn from 1 to these.
constexpr std::uint64_t kSyncRange = 40;
constexpr std::uint64_t kWriteRange = 80;
// No display and no sound device are touched.
const std::vector<std::pair<std::string, std::string>> kQuietMedia = {{"SDL_VIDEODRIVER", "offscreen"},
                                                                       {"SDL_AUDIODRIVER", "dummy"}};
// Frames of the restart that checks the game still starts.
constexpr int kRestartFrames = 30;

enum class KillKind { Moment, Sync, Write };

const char* KindName(KillKind kind) {
  switch (kind) {
    case KillKind::Moment: return "at a random moment";
    case KillKind::Sync: return "before a file sync";
    case KillKind::Write: return "before a page write";
  }
  return "";
}

// Enter on the loader and on the home screen, then shots across the five columns, and clicks
// that start a new game when one ends.
std::string PlayScript() {
  std::ostringstream out;
  out << "0.4 key return\n2.0 key return\n";
  const double columns[] = {0.1, 0.3, 0.5, 0.7, 0.9};
  int shot = 0;
  for (double t = 2.6; t < kPlaySeconds; t += 0.35, ++shot) {
    const double x = columns[(shot * 3) % 5];
    out << t << " down " << x << " 0.3\n" << t + 0.1 << " up " << x << " 0.3\n";
  }
  return out.str();
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<std::string> AsideFiles(const fs::path& dir) {
  std::set<std::string> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.path().filename().string().find(".damaged-") != std::string::npos)
      out.insert(entry.path().filename().string());
  return out;
}

struct StoreCheck {
  std::vector<std::string> problems;
  std::set<std::string> keys;
};

// Opens the store as the game would (a hot journal is rolled back) and checks every row.
StoreCheck CheckStore(const fs::path& file) {
  StoreCheck check;
  if (!fs::exists(file)) return check;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    check.problems.push_back(std::string("cannot open the store: ") + sqlite3_errmsg(db));
    sqlite3_close(db);
    return check;
  }
  sqlite3_busy_timeout(db, 2000);
  auto each = [&](const char* sql, const auto& row) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      check.problems.push_back(std::string(sql) + ": " + sqlite3_errmsg(db));
      return;
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
    if (rc != SQLITE_DONE) check.problems.push_back(std::string(sql) + ": " + sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
  };
  auto text = [](sqlite3_stmt* stmt, int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return t ? std::string(t) : std::string();
  };
  each("PRAGMA integrity_check", [&](sqlite3_stmt* stmt) {
    if (text(stmt, 0) != "ok") check.problems.push_back("integrity_check: " + text(stmt, 0));
  });
  bool hasTable = false;
  each("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
       [&](sqlite3_stmt* stmt) { hasTable = sqlite3_column_int(stmt, 0) == 1; });
  if (hasTable) {
    each("SELECT key, type, typeof(value), value FROM prefs", [&](sqlite3_stmt* stmt) {
      const std::string key = text(stmt, 0);
      const std::string type = text(stmt, 1);
      const std::string storage = text(stmt, 2);
      bool ok = false;
      if (type == "int") {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, 3);
        ok = storage == "integer" && v >= INT32_MIN && v <= INT32_MAX;
      } else if (type == "float") {
        ok = storage == "real" || storage == "integer";
      } else if (type == "string") {
        ok = storage == "text";
      }
      if (!ok) check.problems.push_back("key \"" + key + "\" of type " + type + " holds " + storage);
      check.keys.insert(key);
    });
  }
  sqlite3_close(db);
  return check;
}

std::vector<std::string> CheckHostFiles(const fs::path& dir) {
  std::vector<std::string> problems;
  for (const char* name : {"host-settings.json", "notifications.json"}) {
    const fs::path file = dir / name;
    if (!fs::exists(file)) continue;
    const engine::JsonParse parsed = engine::ParseBoundedJson(ReadAll(file), engine::kHostFileMaxBytes);
    if (!parsed.ok() || !parsed.value.is_object()) problems.push_back(std::string(name) + ": " + parsed.error);
  }
  return problems;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"kestrel-killtrial: kills the game at random moments and inside commits, then checks the save"};
  int trials = 20;
  std::uint64_t seed = 0;
  bool keep = false;
  cli.add_option("--trials", trials, "Number of kills")->check(CLI::Range(1, 1000000));
  cli.add_option("--seed", seed, "Seed for the kill moments (0 = from the clock)");
  cli.add_flag("--keep", keep, "Keep the data folder and print where it is");
  CLI11_PARSE(cli, argc, argv);
  if (seed == 0) seed = static_cast<std::uint64_t>(Clock::now().time_since_epoch().count());
  std::mt19937_64 random(seed);

  std::string pattern = (fs::temp_directory_path() / "kestrel-killtrial-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::cerr << "killtrial: cannot make a temporary folder\n";
    return 1;
  }
  const fs::path work = pattern;
  const fs::path data = work / "data";
  const fs::path script = work / "play.txt";
  {
    std::ofstream out(script);
    out << PlayScript();
  }
  std::cout << "kill trials: " << trials << ", seed " << seed << ", game " << KESTREL_APP_PATH << "\n";

  int failed = 0;
  int lost = 0;
  std::map<KillKind, int> kinds;
  std::set<std::string> keysBefore;
  const auto seriesStart = Clock::now();
  for (int trial = 1; trial <= trials; ++trial) {
    const auto kind = static_cast<KillKind>(random() % 3);
    std::vector<std::pair<std::string, std::string>> env = kQuietMedia;
    std::string where;
    if (kind != KillKind::Moment) {
      // Early counts hit a launch's set-up, later ones the commits of play (a launch syncs
      // about 25 times, play about twice a second).
      const long at = 1 + static_cast<long>(random() % (kind == KillKind::Sync ? kSyncRange : kWriteRange));
      env.emplace_back("LD_PRELOAD", KESTREL_KILL_PRELOAD_PATH);
      env.emplace_back(kind == KillKind::Sync ? "KILLTRIAL_KILL_AT_SYNC" : "KILLTRIAL_KILL_AT_WRITE", std::to_string(at));
      where = " " + std::to_string(at);
    }
    const std::set<std::string> asideBefore = AsideFiles(data);
    testing_support::ChildProcess game({KESTREL_APP_PATH, "--headless", "--seconds", std::to_string(kRunSeconds),
                                        "--script", script.string(), "--data-dir", data.string()},
                                       work / "killed-run.txt", env);
    if (!game.ok()) {
      std::cerr << "killtrial: " << game.error() << "\n";
      return 1;
    }
    const auto start = Clock::now();
    std::optional<int> status;
    if (kind == KillKind::Moment) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 2500));
    } else {
      status = game.Wait(kCommitKillWait);
    }
    if (!status) {
      game.Signal(SIGKILL);
      status = game.Wait(std::chrono::seconds(10));
    }
    const double after = std::chrono::duration<double>(Clock::now() - start).count();
    const bool killed = status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL;
    ++kinds[kind];

    std::vector<std::string> problems;
    if (!killed) problems.push_back("the run was not killed (status " + std::to_string(status.value_or(-1)) + ")");
    StoreCheck store = CheckStore(data / "prefs.sqlite");
    problems.insert(problems.end(), store.problems.begin(), store.problems.end());
    for (const std::string& p : CheckHostFiles(data)) problems.push_back(p);
    int missing = 0;
    for (const std::string& key : keysBefore) missing += store.keys.count(key) == 0 ? 1 : 0;

    const auto [restartCode, restartOutput] = testing_support::RunToEnd(
        {KESTREL_APP_PATH, "--headless", "--frames", std::to_string(kRestartFrames), "--data-dir", data.string()},
        std::chrono::seconds(60), kQuietMedia);
    if (restartCode != 0) problems.push_back("the game did not start again cleanly");
    if (restartOutput.find("damaged") != std::string::npos) problems.push_back("the restart reports a damaged file");
    for (const std::string& name : AsideFiles(data))
      if (!asideBefore.count(name)) problems.push_back("moved aside: " + name);
    keysBefore = CheckStore(data / "prefs.sqlite").keys;

    lost += missing;
    failed += problems.empty() ? 0 : 1;
    std::printf("trial %d: killed %s%s after %.2f s: %zu keys stored%s; %s\n", trial, KindName(kind), where.c_str(),
                after, store.keys.size(), missing ? (", " + std::to_string(missing) + " keys gone").c_str() : "",
                problems.empty() ? "store ok, restart ok" : "FAILED");
    for (const std::string& p : problems) std::printf("    %s\n", p.c_str());
    std::fflush(stdout);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - seriesStart).count();
  std::printf("kill trials: %d (%d at random moments, %d before a sync, %d before a page write) in %.0f s: %d failed, "
              "%d keys gone\n",
              trials, kinds[KillKind::Moment], kinds[KillKind::Sync], kinds[KillKind::Write], seconds, failed, lost);
  if (keep) {
    std::printf("data folder kept: %s\n", data.c_str());
  } else {
    std::error_code ec;
    fs::remove_all(work, ec);
  }
  return failed == 0 ? 0 : 1;
}
