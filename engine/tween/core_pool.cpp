#include "engine/tween/core_pool.h"

#include <array>
#include <mutex>
#include <vector>

namespace engine::detail {
namespace {

constexpr std::size_t kSizes = kCoreMaxPooledBytes / kCoreBlockStep;

struct Pool {
  std::mutex mutex;
  std::array<std::vector<void*>, kSizes> free;  // by (bytes - 1) / kCoreBlockStep
};

// Never destroyed: cores held by statics may be released after every other static is gone.
Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

std::size_t SizeIndex(std::size_t bytes) { return (bytes - 1) / kCoreBlockStep; }
std::size_t BlockBytes(std::size_t index) { return (index + 1) * kCoreBlockStep; }

}  // namespace

void* CoreAllocate(std::size_t bytes) {
  if (bytes == 0 || bytes > kCoreMaxPooledBytes) return ::operator new(bytes);
  const std::size_t index = SizeIndex(bytes);
  {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    std::vector<void*>& list = pool.free[index];
    if (!list.empty()) {
      void* block = list.back();
      list.pop_back();
      return block;
    }
  }
  return ::operator new(BlockBytes(index));
}

void CoreFree(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (bytes == 0 || bytes > kCoreMaxPooledBytes) {
    ::operator delete(block);
    return;
  }
  Pool& pool = ThePool();
  {
    std::lock_guard lock(pool.mutex);
    std::vector<void*>& list = pool.free[SizeIndex(bytes)];
    if (list.size() < kCoreMaxFreePerSize) {
      // A list that cannot grow sends the block back to the heap.
      try {
        list.push_back(block);
        return;
      } catch (const std::bad_alloc&) {
      }
    }
  }
  ::operator delete(block);
}

std::size_t CorePoolFreeBlocks() {
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  std::size_t count = 0;
  for (const std::vector<void*>& list : pool.free) count += list.size();
  return count;
}

}  // namespace engine::detail
