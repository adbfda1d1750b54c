// engine/core/snapshot: a copy of a list of shared handles taken before callbacks run over it
// (they may change the list); short lists stay on the stack. Internal to the core.
//
//   const engine::core_detail::Snapshot<Component> comps(obj->components());
//   for (const auto& c : comps) ...
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace engine::core_detail {

template <class T>
class Snapshot {
 public:
  explicit Snapshot(const std::vector<std::shared_ptr<T>>& list) : size_(list.size()) {
    if (size_ <= kInline) {
      for (std::size_t i = 0; i < size_; ++i) inline_[i] = list[i];
    } else {
      heap_ = list;
    }
  }
  const std::shared_ptr<T>* begin() const { return size_ <= kInline ? inline_.data() : heap_.data(); }
  const std::shared_ptr<T>* end() const { return begin() + size_; }

 private:
  static constexpr std::size_t kInline = 8;  // a burst's or a floating score's parts, and most nodes
  std::size_t size_ = 0;
  std::array<std::shared_ptr<T>, kInline> inline_{};
  std::vector<std::shared_ptr<T>> heap_;
};

}  // namespace engine::core_detail
