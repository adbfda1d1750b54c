// Shared by the fuzz targets: the input as text, a quiet log, and a check that aborts.
//
//   fuzz::Text(data, size)     the input as a string_view
//   fuzz::QuietLog()           log lines reach subscribers only (a run logs millions)
//   FUZZ_CHECK(condition)      a broken promise of the code under test: abort, so libFuzzer
//                              keeps the input as a finding
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/log/log.h"

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline void QuietLog() { engine::Log::SetStderr(false); }

}  // namespace fuzz

#define FUZZ_CHECK(condition)                                                       \
  do {                                                                              \
    if (!(condition)) {                                                             \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                 \
    }                                                                               \
  } while (false)
