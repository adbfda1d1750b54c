// ConfigEvent<Args...>: a multicast callback list; subscribe and unsubscribe from any thread,
// fire on the main thread.
//
//   id = event.Subscribe(fn)        adds fn; returns its id (never 0)
//   event.Unsubscribe(id)
//   event.HasSubscribers()
//   event.Invoke(args...)           calls every subscriber of the moment, in subscription order;
//                                   an exception escaping one is logged as an error and the
//                                   next one still runs
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/guarded_call.h"
#include "engine/log/log.h"

namespace TovarGames::Config {

template <class... Args>
class ConfigEvent {
 public:
  using Callback = std::function<void(Args...)>;

  int Subscribe(Callback fn) {
    if (!fn) return 0;
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<List>(*list_);
    const int id = ++lastId_;
    next->push_back({id, std::move(fn)});
    list_ = std::move(next);
    return id;
  }

  void Unsubscribe(int id) {
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<List>();
    for (const auto& entry : *list_)
      if (entry.id != id) next->push_back(entry);
    list_ = std::move(next);
  }

  bool HasSubscribers() const { return !Snapshot()->empty(); }

  void Invoke(Args... args) const {
    const auto list = Snapshot();
    for (const auto& entry : *list) {
      engine::GuardedCall([&] { entry.fn(args...); }, [](const std::exception* e) {
        engine::Log::Error(std::string("config event subscriber failed") + (e ? std::string(": ") + e->what() : ""));
      });
    }
  }

 private:
  struct Entry {
    int id = 0;
    Callback fn;
  };
  using List = std::vector<Entry>;

  std::shared_ptr<const List> Snapshot() const {
    std::lock_guard lock(mutex_);
    return list_;
  }

  mutable std::mutex mutex_;
  std::shared_ptr<const List> list_ = std::make_shared<const List>();
  int lastId_ = 0;
};

}  // namespace TovarGames::Config
