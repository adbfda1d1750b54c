/*
 * Keeps preferences in memory and saves the edits to a database file. Reads are answered from the
 * map of values alone, while edits change that map at once and also record what the next commit
 * has to write. After Attach, a hook in the commit phase drains this record, and the destructor
 * removes the hook before a last attempt. One mutex covers the maps and flags, and CommitLocked
 * expects its caller to hold it. A file reported as damaged is renamed and a new one opened in its
 * place; if no file can be opened, the store goes on in memory.
 */
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/store/player_prefs.h"
#include "engine/store/pref_database.h"

namespace engine {
namespace {

// Set as the constructor's last step, so other threads find the store only once it is filled. A
// store made later replaces an earlier one.
std::atomic<PrefStore*> g_current{nullptr};

// Fixed-width local time to the second, so names sort by age. Two calls within one second give the
// same text.
std::string TimeSuffix() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames the damaged file (and any journal beside it) to "<path>.damaged-<time>"; "" on failure.
std::string MoveAside(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  std::string base = path + ".damaged-" + TimeSuffix();
  std::string target = base;
  std::error_code ec;
  // A name already taken gets "-2", then "-3" and so on. A failing exists() returns false and ends
  // the loop, leaving the rename to report the trouble.
  for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  fs::rename(path, target, ec);
  if (ec) {
    error = ec.message();
    return "";
  }
  // These must leave with the main file, or they would sit beside the fresh database opened at the
  // same path. Errors are ignored here because the main file has already moved.
  for (const char* side : {"-journal", "-wal"}) {
    if (fs::exists(path + side, ec)) fs::rename(path + side, target + side, ec);
  }
  fs::remove(path + "-shm", ec);
  return target;
}

}  // namespace

// The map of values already includes uncommitted edits, so readers never merge; changes and
// deleteAll together are what the file still lacks.
struct PrefStore::Impl {
  mutable std::mutex mutex;
  PrefDatabase db;
  std::map<std::string, PrefValue> values;  // what the game sees
  // Keyed like values, so several edits of one key between two commits become one write of the
  // latest.
  PrefDatabase::Changes changes;            // not yet committed; nullopt = deleted
  bool deleteAll = false;                   // a DeleteAll is not yet committed
  std::string lastError;                    // of the failing commit, "" while commits succeed
  std::string lastExitReport;               // the "not saved" line logged at exit
  // Null until Attach. It can outlive the runtime it points to, so it is compared with
  // Runtime::Current() before it is used.
  Runtime* runtime = nullptr;
  int hook = 0;
};

PrefStore::PrefStore(std::string path) : path_(std::move(path)), impl_(std::make_unique<Impl>()) {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::path(path_).parent_path();
  // A bare file name has no parent folder to create. A failure is not reported here; the open that
  // follows decides whether the store has a file.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  std::string error;
  const PrefDatabase::OpenResult result = impl_->db.Open(path_, impl_->values, error);
  if (result == PrefDatabase::OpenResult::Damaged) {
    std::string moveError;
    std::string moved = MoveAside(path_, moveError);
    if (moved.empty()) {
      Log::Error("PrefStore: the store " + path_ + " is damaged (" + error + ") and could not be moved aside (" +
                 moveError + "); keeping preferences in memory only");
    } else {
      Log::Error("PrefStore: the store " + path_ + " is damaged (" + error + "); moved it to " + moved +
                 " and started a fresh store");
      if (impl_->db.Open(path_, impl_->values, error) != PrefDatabase::OpenResult::Ok) {
        Log::Error("PrefStore: cannot start a fresh store at " + path_ + " (" + error +
                   "); keeping preferences in memory only");
      }
    }
  } else if (result == PrefDatabase::OpenResult::Failed) {
    Log::Error("PrefStore: cannot open " + path_ + " (" + error + "); keeping preferences in memory only");
  }
  // This happens even when no file could be opened, so callers still find a working store in
  // memory.
  g_current.store(this);
}

PrefStore::~PrefStore() {
  // The hook captures this, so it goes first; after that no frame can call into a store that is
  // being destroyed.
  if (impl_->runtime && Runtime::Current() == impl_->runtime) impl_->runtime->RemoveHook(impl_->hook);
  CommitAtExit();
  // The exchange clears the pointer only while it still names this store, so a newer store stays
  // current. It needs a copy because a failed exchange overwrites its expected value.
  PrefStore* self = this;
  g_current.compare_exchange_strong(self, nullptr);
}

PrefStore* PrefStore::Current() { return g_current.load(); }

void PrefStore::Attach(Runtime& runtime) {
  // Attaching again drops the earlier hook first, so a frame commits once.
  if (impl_->runtime && Runtime::Current() == impl_->runtime) impl_->runtime->RemoveHook(impl_->hook);
  impl_->runtime = &runtime;
  impl_->hook = runtime.AddHook(Phase::Commit, [this] { Commit(); });
}

std::optional<PrefValue> PrefStore::Get(const std::string& key) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return std::nullopt;
  return it->second;
}

void PrefStore::Set(const std::string& key, PrefValue value) {
  std::lock_guard lock(impl_->mutex);
  // The copy has to come before the move on the next line, which empties the argument.
  impl_->values[key] = value;
  impl_->changes[key] = std::move(value);
}

bool PrefStore::Has(const std::string& key) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->values.count(key) != 0;
}

void PrefStore::Delete(const std::string& key) {
  std::lock_guard lock(impl_->mutex);
  impl_->values.erase(key);
  // Recorded even if the key is not in memory, and it replaces a pending Set of the same key.
  impl_->changes[key] = std::nullopt;
}

void PrefStore::DeleteAll() {
  std::lock_guard lock(impl_->mutex);
  impl_->values.clear();
  // Earlier edits are pointless once everything goes. Set a, DeleteAll, Set b leaves the flag on
  // and only b in changes.
  impl_->changes.clear();
  impl_->deleteAll = true;
}

bool PrefStore::Commit() {
  std::lock_guard lock(impl_->mutex);
  return CommitLocked(false);
}

bool PrefStore::CommitAtExit() {
  std::lock_guard lock(impl_->mutex);
  return CommitLocked(true);
}

// Writes the flag and the changes in one call and clears them only on success. The lock is held
// throughout, so no edit can slip in between the write and the clearing and be lost.
bool PrefStore::CommitLocked(bool atExit) {
  if (impl_->changes.empty() && !impl_->deleteAll) return true;
  std::string error;
  if (!impl_->db.Write(impl_->deleteAll, impl_->changes, error)) {
    if (atExit) {
      // No later commit will come: say plainly what is lost (once, though quit and the
      // destructor both try).
      const std::size_t keys = impl_->changes.size();
      std::string report = "PrefStore: this run's changes were not saved: " + std::to_string(keys) +
                           (keys == 1 ? " key" : " keys") +
                           (impl_->deleteAll ? " and the deletion of all keys" : "") + " could not be written to " +
                           path_ + " (" + error + ")";
      // The text holds the key count and the error, so a second attempt that fails the same way is
      // silent and one that fails differently is logged.
      if (report != impl_->lastExitReport) Log::Error(report);
      impl_->lastExitReport = std::move(report);
      impl_->lastError = error;
      return false;
    }
    // Changes stay pending for the next commit; report a failure once, not every frame.
    if (error != impl_->lastError) {
      Log::Error("PrefStore: saving " + path_ + " failed (" + error + "); will retry");
      impl_->lastError = error;
    }
    return false;
  }
  // A leftover error means the previous attempt failed, so the recovery is logged once.
  if (!impl_->lastError.empty()) Log::Info("PrefStore: saving " + path_ + " works again");
  impl_->lastError.clear();
  impl_->changes.clear();
  impl_->deleteAll = false;
  return true;
}

}  // namespace engine
