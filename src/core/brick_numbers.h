// The shooter's brick numbers: the powers of two from kMinBrickNumber to kMaxBrickNumber.
//
//   kMinBrickNumber      2, the smallest brick
//   kMaxBrickNumber      8192, the largest brick: the board's m_MaxValue; forming anything larger
//                        overflows and clears the board. The tally, the merge colours and the
//                        level weights cover every number up to it.
//   kMaxValueScore       16384, the score for forming a number above it (m_MaxValueScore)
//   kBrickNumberCount    13, how many brick numbers there are (2 .. 8192)
//   kFirstBigNumber, kSecondBigNumber, kLastBigNumber
//                        2048, 4096, 8192: the big numbers, each with a milestone message, a
//                        counter of bricks formed and a hard-mode speed-up step; the last is the
//                        largest brick
//   IsBrickNumber(n)     n is one of them
//   BrickIndex(n)        0 for 2, 1 for 4 ... kBrickNumberCount - 1 for 8192; -1 for anything else
//                        (tables by brick number)
#pragma once

#include <bit>

inline constexpr int kMinBrickNumber = 2;
inline constexpr int kMaxBrickNumber = 8192;
inline constexpr int kMaxValueScore = 16384;
inline constexpr int kBrickNumberCount = std::bit_width(static_cast<unsigned>(kMaxBrickNumber)) - 1;

inline constexpr int kFirstBigNumber = 2048;
inline constexpr int kSecondBigNumber = 4096;
inline constexpr int kLastBigNumber = kMaxBrickNumber;

constexpr bool IsBrickNumber(int n) {
  return n >= kMinBrickNumber && n <= kMaxBrickNumber && std::has_single_bit(static_cast<unsigned>(n));
}

constexpr int BrickIndex(int n) { return IsBrickNumber(n) ? std::countr_zero(static_cast<unsigned>(n)) - 1 : -1; }
