// HeapCounter: counts the heap allocations of the calling thread while it is on. The bench
// program that includes this header replaces malloc, calloc and realloc (C and C++ code alike,
// operator new included) with counting versions that hand on to glibc; free stays glibc's.
//
//   bench::HeapCounter::Start();  ...  bench::HeapCounter::Stop();
//   bench::HeapCounter::calls(), bytes()      since the last Reset(), counted threads only
//
// Include it in exactly one translation unit of a program. Under AddressSanitizer (which owns
// malloc) nothing is replaced and the counts stay 0.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* ptr, std::size_t size);
}

namespace bench {

class HeapCounter {
 public:
  static void Start() { counting() = true; }
  static void Stop() { counting() = false; }
  static void Reset() { calls_ = 0; bytes_ = 0; }
  static std::uint64_t calls() { return calls_; }
  static std::uint64_t bytes() { return bytes_; }

  static void Count(std::size_t size) {
    if (counting()) Counted(size);
  }
  // Out of line, so a debugger can stop at each counted allocation (break bench::HeapCounter::Counted).
  [[gnu::noinline]] static void Counted(std::size_t size) {
    ++calls_;
    bytes_ += size;
  }

 private:
  static bool& counting() {
    static thread_local bool on = false;
    return on;
  }
  // Only the counting thread writes these.
  static inline std::uint64_t calls_ = 0;
  static inline std::uint64_t bytes_ = 0;
};

}  // namespace bench

#ifndef __SANITIZE_ADDRESS__
extern "C" {
void* malloc(std::size_t size) noexcept {
  bench::HeapCounter::Count(size);
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
  bench::HeapCounter::Count(count * size);
  return __libc_calloc(count, size);
}
void* realloc(void* ptr, std::size_t size) noexcept {
  bench::HeapCounter::Count(size);
  return __libc_realloc(ptr, size);
}
}
#endif
