// Whether a sequence holds the expected items in that order, others allowed between them.
//
//   testing_support::InOrder(names, {"Start", "Shot", "Quit"})
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace testing_support {

inline bool InOrder(const std::vector<std::string>& items, const std::vector<std::string>& expected) {
  auto at = items.begin();
  for (const std::string& item : expected) {
    at = std::find(at, items.end(), item);
    if (at == items.end()) return false;
    ++at;
  }
  return true;
}

}  // namespace testing_support
