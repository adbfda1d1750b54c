// LanguageChangeEvent: the subscribers told when the label language changes.
//
//   auto handle = event.Add(fn)   fn stays subscribed while handle lives, until Remove(handle)
//   event.Remove(handle)          unsubscribes (an empty or unknown handle is ignored)
//   event.Invoke()                calls the subscribers in the order they came; one removed
//                                 during the call is skipped; a throwing one is logged
//   event.Count()                 live subscribers
//   LanguageSubscription          a component's handle: copies start unsubscribed
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class LanguageChangeEvent {
 public:
  using Callback = std::function<void()>;
  using Handle = std::shared_ptr<const Callback>;

  Handle Add(Callback fn);
  void Remove(const Handle& handle);
  void Invoke();
  std::size_t Count() const;

 private:
  std::vector<std::weak_ptr<const Callback>> subscribers_;
};

// Holds a component's subscription; a copied component starts without one.
class LanguageSubscription {
 public:
  LanguageSubscription() = default;
  LanguageSubscription(const LanguageSubscription&) {}
  LanguageSubscription& operator=(const LanguageSubscription&) { return *this; }

  void Subscribe(LanguageChangeEvent& event, LanguageChangeEvent::Callback fn) { handle_ = event.Add(std::move(fn)); }
  void Unsubscribe() { handle_.reset(); }  // dropping the handle unsubscribes
  bool subscribed() const { return handle_ != nullptr; }

 private:
  LanguageChangeEvent::Handle handle_;
};
