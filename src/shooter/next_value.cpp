/*
 * Draws a number by passing over the list twice with the same filter, first to add up the weights
 * and then to find the entry the random point falls in.
 */
#include "shooter/next_value.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/runtime.h"

int DrawNextValue(bool course, const std::vector<ValuePer>& list, int maxValue) {
  if (!course) return 2;
  // Summed in 64 bits because several int weights can exceed an int; the total is capped
  // afterwards to fit Range.
  std::int64_t sum = 0;
  for (const ValuePer& entry : list)
    if (entry.Value <= maxValue) sum += std::max(entry.Per, 0);
  sum = std::min<std::int64_t>(sum, INT_MAX);
  int r = sum > 0 ? engine::Random::Range(0, static_cast<int>(sum)) : 0;
  for (const ValuePer& entry : list) {
    if (entry.Value > maxValue) continue;
    const int per = std::max(entry.Per, 0);
    // With weights 3, 0, 5 and r = 3, the first entry leaves r at 0, the zero weight cannot win,
    // and the third does.
    if (r < per) return entry.Value;
    r -= per;
  }
  return 0;
}
