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

// Each thread first keeps the blocks it frees itself, without the lock (the main thread makes
// and ends nearly every tween). A free block holds the next one's address in its first bytes.
struct ThreadBlocks {
  std::array<void*, kSizes> head{};
  std::array<std::size_t, kSizes> count{};

  void* Pop(std::size_t index) {
    void* block = head[index];
    if (!block) return nullptr;
    head[index] = *static_cast<void**>(block);
    --count[index];
    return block;
  }
  bool Push(std::size_t index, void* block) {
    if (count[index] >= kCoreMaxFreePerSize) return false;
    *static_cast<void**>(block) = head[index];
    head[index] = block;
    ++count[index];
    return true;
  }
  std::size_t Total() const {
    std::size_t total = 0;
    for (std::size_t n : count) total += n;
    return total;
  }
  // At the thread's end its blocks go to the shared lists (or back to the heap).
  ~ThreadBlocks();
};

thread_local bool t_blocksGone = false;  // the thread's lists were handed over at its end
thread_local ThreadBlocks t_blocks;

void SharedFree(void* block, std::size_t index) noexcept {
  Pool& pool = ThePool();
  {
    std::lock_guard lock(pool.mutex);
    std::vector<void*>& list = pool.free[index];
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

ThreadBlocks::~ThreadBlocks() {
  t_blocksGone = true;
  for (std::size_t index = 0; index < kSizes; ++index)
    while (void* block = Pop(index)) SharedFree(block, index);
}

}  // namespace

void* CoreAllocate(std::size_t bytes) {
  if (bytes == 0 || bytes > kCoreMaxPooledBytes) return ::operator new(bytes);
  const std::size_t index = SizeIndex(bytes);
  if (!t_blocksGone)
    if (void* block = t_blocks.Pop(index)) return block;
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
  const std::size_t index = SizeIndex(bytes);
  if (!t_blocksGone && t_blocks.Push(index, block)) return;
  SharedFree(block, index);
}

std::size_t CorePoolFreeBlocks() {
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  std::size_t count = 0;
  for (const std::vector<void*>& list : pool.free) count += list.size();
  return count + (t_blocksGone ? 0 : t_blocks.Total());
}

}  // namespace engine::detail
