/*
 * Finds packaged files below a root folder, reads them as text or JSON, and keeps a registry of
 * template trees by name. File lookups go through Find, which vets the path, puts the current root
 * before it and tries extensions in turn; LoadText and LoadJson then read the hit. The root
 * setting and the templates share one mutex, which is released before any file is touched.
 */
#include "engine/resources/resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>

#include "engine/json/bounded_json.h"
#include "engine/log/log.h"

#ifndef KESTREL_ASSETS_DIR
#define KESTREL_ASSETS_DIR "assets"
#endif

namespace engine::Resources {
namespace {

// Packaged JSON files hold at most some hundred kilobytes; this bounds a replaced assets folder.
constexpr std::size_t kJsonResourceMaxBytes = 16u << 20;

struct State {
  std::mutex mutex;
  std::string root;      // "" = not set: $KESTREL_ASSETS, else KESTREL_ASSETS_DIR
  std::string resolved;  // what Root() last answered
  std::map<std::string, std::shared_ptr<GameObject>> templates;
};

State& state() {
  static State s;
  return s;
}

std::string DefaultRoot() {
  const char* env = std::getenv("KESTREL_ASSETS");
  // A variable that is set but empty counts as unset. It is read anew on each call, so nothing is
  // cached here.
  return env && *env ? env : KESTREL_ASSETS_DIR;
}

std::string CurrentRoot() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // Returned by value, so the caller can use it after the lock is gone.
  return s.root.empty() ? DefaultRoot() : s.root;
}

// A path stays below the root: relative, without ".." parts.
bool IsSafe(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos) return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    // Both slashes split parts, and only a part that is exactly ".." is refused: "a/../b" fails
    // while "a..b" passes. The last part sets start to size + 1, which ends the loop before
    // compare could be given a position out of range.
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

bool IsFile(const std::string& path) {
  // With an error_code, a missing or unreadable path answers false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> ReadFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file gives an empty string, not nullopt: inserting no characters only sets failbit on
  // text.
  return text.str();
}

}  // namespace

void SetRoot(const std::string& dir) {
  std::lock_guard lock(state().mutex);
  state().root = dir;
}

const std::string& Root() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // The answer is a reference into the shared state, assigned again by the next call, so copy it
  // to keep it.
  s.resolved = s.root.empty() ? DefaultRoot() : s.root;
  return s.resolved;
}

std::string Find(const std::string& path, std::initializer_list<const char*> extensions) {
  if (!IsSafe(path)) {
    Log::Error("Resources: refused the path \"" + LogExcerpt(path) + "\" (it must stay inside the assets folder)");
    return "";
  }
  std::string base = CurrentRoot() + "/" + path;
  // The bare path comes last: "Json/Level" with {".json", ".txt"} tries Json/Level.json,
  // Json/Level.txt, then Json/Level.
  for (const char* extension : extensions) {
    std::string file = base + extension;
    if (IsFile(file)) return file;
  }
  return IsFile(base) ? base : "";
}

std::optional<std::string> LoadText(const std::string& path) {
  std::string file = Find(path, {".txt", ".json", ".csv", ".bytes"});
  // Nothing found is a silent nullopt; an error is logged only for a refused path or a file that
  // cannot be read.
  if (file.empty()) return std::nullopt;
  auto text = ReadFile(file);
  if (!text) Log::Error("Resources: cannot read " + file);
  return text;
}

std::optional<nlohmann::json> LoadJson(const std::string& path) {
  std::string file = Find(path, {".json", ".txt"});
  if (file.empty()) return std::nullopt;
  auto text = ReadFile(file);
  if (!text) {
    Log::Error("Resources: cannot read " + file);
    return std::nullopt;
  }
  JsonParse parsed = ParseBoundedJson(*text, kJsonResourceMaxBytes);
  if (!parsed.ok()) {
    Log::Error("Resources: " + file + " is not valid JSON: " + parsed.error);
    return std::nullopt;
  }
  // A member is not moved implicitly on return, so without std::move the whole document would be
  // copied.
  return std::move(parsed.value);
}

bool Exists(const std::string& path) {
  return !Find(path, {".txt", ".json", ".csv", ".bytes", ".png", ".ttf", ".otf", ".ttc"}).empty();
}

void RegisterTemplate(const std::string& name, std::shared_ptr<GameObject> tree) {
  // A replaced tree is released outside the lock.
  std::shared_ptr<GameObject> previous;
  // Locals die in reverse order, so previous outlives the lock; a tree destructor calling back
  // into Resources would otherwise lock the mutex twice.
  std::lock_guard lock(state().mutex);
  auto& slot = state().templates[name];
  previous = std::move(slot);
  slot = std::move(tree);
  // Registering null removes the name, so the map holds no empty slots.
  if (!slot) state().templates.erase(name);
}

bool HasTemplate(const std::string& name) {
  std::lock_guard lock(state().mutex);
  return state().templates.count(name) > 0;
}

std::shared_ptr<GameObject> LoadTemplate(const std::string& name) {
  {
    std::lock_guard lock(state().mutex);
    auto it = state().templates.find(name);
    // Callers share the registered tree itself, not a copy. The inner scope ends the lock before
    // the warning is logged.
    if (it != state().templates.end()) return it->second;
  }
  Log::Warning("Resources: no template named \"" + name + "\"");
  return nullptr;
}

void ClearTemplates() {
  std::map<std::string, std::shared_ptr<GameObject>> released;
  // Declared after released for the same reason as in RegisterTemplate: the trees are destroyed
  // once the mutex is free.
  std::lock_guard lock(state().mutex);
  released.swap(state().templates);
}

}  // namespace engine::Resources
