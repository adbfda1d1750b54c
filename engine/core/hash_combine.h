// engine/core/hash_combine: one step of a running hash over several values.
//
//   seed = engine::HashCombine(seed, value)   seed with value mixed in (the boost rule)
#pragma once

#include <cstdint>

namespace engine {

constexpr std::uint64_t HashCombine(std::uint64_t seed, std::uint64_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

}  // namespace engine
