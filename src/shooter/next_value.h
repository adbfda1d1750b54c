// The weighted draw of the next brick's number (GamePlayManager::NextValue).
//
//   DrawNextValue(course, list, maxValue)
//     course false (tutorial not completed): 2.
//     Otherwise over the entries whose Value <= maxValue, in list order: r uniform in
//     [0, sum of their Per) from engine::Random (0 when the sum is 0); the first entry with
//     r < Per wins, else r -= Per. No winner (empty list, all entries too big, weights 0): 0.
//     Negative weights count as 0.
#pragma once

#include <vector>

#include "core/value_per.h"

int DrawNextValue(bool course, const std::vector<ValuePer>& list, int maxValue);
