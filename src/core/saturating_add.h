// SaturatingAdd: counters that stop at their type's limit instead of overflowing.
//
//   SaturatingAdd(value, amount)   value + amount, held at the type's largest (or smallest)
//                                  value when the sum would pass it
// The player data's counters (games played, ratings, coins, bricks formed) and the score sum
// are stored as 32-bit integers; a long-lived save or a seeded one must never wrap them to a
// negative number (signed overflow is undefined behaviour besides).
#pragma once

#include <concepts>
#include <limits>

template <std::integral T>
constexpr T SaturatingAdd(T value, T amount) {
  T sum{};
  if (!__builtin_add_overflow(value, amount, &sum)) return sum;
  return amount > T{} ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}
