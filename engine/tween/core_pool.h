// engine/tween/core_pool: memory of tween and sequence cores, kept for the next ones (library
// internals). A core's block (object and shared count together) goes back to a free list of its
// size when the last handle lets go, so a steady stream of tweens allocates nothing.
//
//   detail::MakeCore<T>(args...)   std::allocate_shared through the pool
//   detail::CorePoolFreeBlocks()   blocks waiting for reuse, all sizes (for tests)
// Blocks come in steps of kCoreBlockStep bytes up to kCoreMaxPooledBytes; larger ones go to the
// heap directly. Each size keeps at most kCoreMaxFreePerSize free blocks; more are given back.
// Thread-safe: a thread keeps the blocks it frees in lists of its own (no lock; handed to the
// shared lists when it ends) and takes from them first, then from the shared lists (one lock);
// blocks are plain heap memory, so a core may be released on any thread and outlive the
// TweenManager. CorePoolFreeBlocks counts the shared lists and the calling thread's.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace engine::detail {

inline constexpr std::size_t kCoreBlockStep = 32;        // sizes are rounded up to this
inline constexpr std::size_t kCoreMaxPooledBytes = 1024;  // larger blocks are not pooled
inline constexpr std::size_t kCoreMaxFreePerSize = 4096;  // free blocks kept per size

void* CoreAllocate(std::size_t bytes);
void CoreFree(void* block, std::size_t bytes) noexcept;
std::size_t CorePoolFreeBlocks();

template <class T>
struct CoreAllocator {
  using value_type = T;
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "pooled blocks have new's alignment");

  CoreAllocator() = default;
  template <class U>
  CoreAllocator(const CoreAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) { return static_cast<T*>(CoreAllocate(n * sizeof(T))); }
  void deallocate(T* block, std::size_t n) noexcept { CoreFree(block, n * sizeof(T)); }

  template <class U>
  bool operator==(const CoreAllocator<U>&) const noexcept { return true; }
};

template <class T, class... Args>
std::shared_ptr<T> MakeCore(Args&&... args) {
  return std::allocate_shared<T>(CoreAllocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace engine::detail
