// engine/store: the preference store (integers, floats and strings by key).
//
// Stored in SQLite as <data folder>/prefs.sqlite, one table
//   prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)   type: 'int' | 'float' | 'string'
// Changes of a frame are committed as one transaction at the frame's end (Phase::Commit), so
// a value that was set is on disk by the end of that frame and a crash never leaves half a
// save. A damaged file is moved aside ("prefs.sqlite.damaged-<time>"), reported as an error
// in the log, and a fresh store is started.
//
//   engine::PrefStore store(path);            opens (or creates) the store file
//   store.Attach(runtime)                     commits at the end of every frame
//   engine::PlayerPrefs::GetInt(key, def)     the current store (set by the engine)
//   PlayerPrefs::SetInt / GetFloat / SetFloat / GetString / SetString
//   PlayerPrefs::HasKey / DeleteKey / DeleteAll / Save (commit now)
// Reading a key stored with another type answers the default (ints read as floats, as the
// engine they were written for does). A row whose value does not have its type's form (text
// in an 'int' row, a fraction or a number beyond 32 bits there, text in a 'float' row, a NULL
// or a blob anywhere) is logged once when the store opens and left out, so the key answers
// the getter's default until it is set again. A failed commit is logged and its changes stay
// pending for the next one; when the commit at exit fails, the log says plainly that this
// run's changes were not saved. A file that cannot be opened at all leaves the store in
// memory only.
// Attach hooks into the runtime until the store is destroyed: destroy the store first, or
// while its runtime is still Runtime::Current(). PlayerPrefs without a store warns once and
// answers the defaults.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class Runtime;

using PrefValue = std::variant<int, float, std::string>;

class PrefStore {
 public:
  explicit PrefStore(std::string path);
  ~PrefStore();  // commits what is pending
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  static PrefStore* Current();   // the store PlayerPrefs uses (the last one opened, or nullptr)
  void Attach(Runtime& runtime); // commit at the end of each frame

  std::optional<PrefValue> Get(const std::string& key) const;  // from memory
  void Set(const std::string& key, PrefValue value);            // pending until the next commit
  bool Has(const std::string& key) const;
  void Delete(const std::string& key);
  void DeleteAll();
  bool Commit();                 // writes pending changes in one transaction; false on failure
  // The last commit of a run (at quit and in the destructor): when it fails, the log says that
  // this run's changes were not saved and how many keys were lost.
  bool CommitAtExit();
  const std::string& path() const { return path_; }

 private:
  struct Impl;
  bool CommitLocked(bool atExit);
  std::string path_;
  std::unique_ptr<Impl> impl_;
};

namespace PlayerPrefs {
int GetInt(const std::string& key, int defaultValue = 0);
void SetInt(const std::string& key, int value);
float GetFloat(const std::string& key, float defaultValue = 0.0f);
void SetFloat(const std::string& key, float value);
std::string GetString(const std::string& key, const std::string& defaultValue = "");
void SetString(const std::string& key, const std::string& value);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
void Save();
}  // namespace PlayerPrefs

}  // namespace engine
