/*
 * Offers the current preference store as free functions that can also be called when no store is
 * open. Each call fetches the store through Store; without one, getters answer the caller's
 * default and writers do nothing. Values pass through as a variant, so a getter also falls back to
 * the default when the key holds a type it does not accept.
 */
#include <atomic>

#include "engine/log/log.h"
#include "engine/store/player_prefs.h"

namespace engine::PlayerPrefs {
namespace {

// Cleared whenever a store is seen, so closing the store later earns one new warning. The exchange
// in Store lets only one of several concurrent callers log it.
std::atomic<bool> g_warned{false};

// The current store; warns once while none is open, so a store-less run does not flood the log.
PrefStore* Store(const char* operation, const std::string& key) {
  PrefStore* store = PrefStore::Current();
  if (store) {
    g_warned.store(false);
  } else if (!g_warned.exchange(true)) {
    Log::Warning(std::string("PlayerPrefs.") + operation + "(\"" + key + "\"): no preference store is open");
  }
  return store;
}

}  // namespace

int GetInt(const std::string& key, int defaultValue) {
  PrefStore* store = Store("GetInt", key);
  auto value = store ? store->Get(key) : std::nullopt;
  // No conversion takes place: a key holding 2.5f or "7" answers the default.
  const int* i = value ? std::get_if<int>(&*value) : nullptr;
  return i ? *i : defaultValue;
}

void SetInt(const std::string& key, int value) {
  if (PrefStore* store = Store("SetInt", key)) store->Set(key, PrefValue(std::in_place_type<int>, value));
}

float GetFloat(const std::string& key, float defaultValue) {
  PrefStore* store = Store("GetFloat", key);
  auto value = store ? store->Get(key) : std::nullopt;
  if (!value) return defaultValue;
  if (const float* f = std::get_if<float>(&*value)) return *f;
  // Ints beyond 2^24 may round: 16777217 reads as 16777216.0f.
  if (const int* i = std::get_if<int>(&*value)) return static_cast<float>(*i);
  return defaultValue;
}

void SetFloat(const std::string& key, float value) {
  if (PrefStore* store = Store("SetFloat", key)) store->Set(key, PrefValue(std::in_place_type<float>, value));
}

std::string GetString(const std::string& key, const std::string& defaultValue) {
  PrefStore* store = Store("GetString", key);
  auto value = store ? store->Get(key) : std::nullopt;
  const std::string* s = value ? std::get_if<std::string>(&*value) : nullptr;
  return s ? *s : defaultValue;
}

void SetString(const std::string& key, const std::string& value) {
  if (PrefStore* store = Store("SetString", key)) store->Set(key, PrefValue(std::in_place_type<std::string>, value));
}

bool HasKey(const std::string& key) {
  PrefStore* store = Store("HasKey", key);
  // A value of any type counts, so a true answer does not promise that a given getter will accept
  // it.
  return store && store->Has(key);
}

void DeleteKey(const std::string& key) {
  if (PrefStore* store = Store("DeleteKey", key)) store->Delete(key);
}

void DeleteAll() {
  if (PrefStore* store = Store("DeleteAll", "")) store->DeleteAll();
}

void Save() {
  if (PrefStore* store = Store("Save", "")) store->Commit();
}

}  // namespace engine::PlayerPrefs
