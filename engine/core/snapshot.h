// engine/core/snapshot: a copy of a list of shared handles taken before callbacks run over it
// (they may change the list); short lists stay on the stack. Internal to the core.
//
//   const engine::core_detail::Snapshot<Component> comps(obj->components());
//   for (const auto& c : comps) ...
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace engine::core_detail {

template <class T>
class Snapshot {
 public:
  explicit Snapshot(const std::vector<std::shared_ptr<T>>& list) : size_(list.size()) {
    if (size_ <= kInline) {
      // Only the entries in use are made and destroyed.
      for (std::size_t i = 0; i < size_; ++i) new (&inline_[i]) std::shared_ptr<T>(list[i]);
    } else {
      heap_ = list;
    }
  }
  ~Snapshot() {
    if (size_ <= kInline)
      for (std::size_t i = 0; i < size_; ++i) std::destroy_at(std::launder(reinterpret_cast<std::shared_ptr<T>*>(&inline_[i])));
  }
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;

  const std::shared_ptr<T>* begin() const {
    return size_ <= kInline ? std::launder(reinterpret_cast<const std::shared_ptr<T>*>(inline_.data())) : heap_.data();
  }
  const std::shared_ptr<T>* end() const { return begin() + size_; }

 private:
  static constexpr std::size_t kInline = 8;  // a burst's or a floating score's parts, and most nodes
  struct Slot {
    alignas(std::shared_ptr<T>) unsigned char bytes[sizeof(std::shared_ptr<T>)];
  };
  std::size_t size_ = 0;
  std::array<Slot, kInline> inline_;
  std::vector<std::shared_ptr<T>> heap_;
};

}  // namespace engine::core_detail
