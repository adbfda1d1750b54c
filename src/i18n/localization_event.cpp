/*
 * Calls subscribers through weak references, so a subscription lasts only as long as someone holds
 * its handle. Add gives the strong reference to the caller; a discarded result ends the
 * subscription at once. Remove and Invoke also sweep out entries whose handle is gone.
 */
#include "i18n/localization_event.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/guarded_call.h"
#include "engine/log/log.h"

LanguageChangeEvent::Handle LanguageChangeEvent::Add(Callback fn) {
  auto handle = std::make_shared<const Callback>(std::move(fn));
  subscribers_.push_back(handle);
  return handle;
}

void LanguageChangeEvent::Remove(const Handle& handle) {
  if (!handle) return;
  std::erase_if(subscribers_, [&](const std::weak_ptr<const Callback>& entry) {
    auto live = entry.lock();
    return !live || live == handle;
  });
}

void LanguageChangeEvent::Invoke() {
  // A subscriber may add or remove others: walk a copy and re-check each one before calling.
  const std::vector<std::weak_ptr<const Callback>> snapshot = subscribers_;
  for (const auto& entry : snapshot) {
    // The locked handle keeps the callback alive during its own call, even if it drops its
    // subscription there.
    const Handle callback = entry.lock();
    // Calling an empty std::function would throw, so it is passed over.
    if (!callback || !*callback) continue;
    const bool stillSubscribed = std::any_of(subscribers_.begin(), subscribers_.end(),
                                             [&](const auto& current) { return current.lock() == callback; });
    if (!stillSubscribed) continue;
    engine::GuardedCall(*callback, [](const std::exception* e) {
      engine::Log::Exception(std::string("OnChangeLanguage subscriber failed") + (e ? std::string(": ") + e->what() : ""));
    });
  }
  // Sweeping waits until the walk is over and also catches handles dropped by the callbacks.
  std::erase_if(subscribers_, [](const std::weak_ptr<const Callback>& entry) { return entry.expired(); });
}

std::size_t LanguageChangeEvent::Count() const {
  return static_cast<std::size_t>(std::count_if(subscribers_.begin(), subscribers_.end(),
                                                [](const auto& entry) { return !entry.expired(); }));
}
