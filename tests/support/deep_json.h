// A JSON tree nested as deep as hostile input could make it, built without recursion.
//
//   testing_support::NestedArrays(levels)   [[[ ... 1 ... ]]] with levels arrays
#pragma once

#include <utility>

#include <nlohmann/json.hpp>

namespace testing_support {

inline nlohmann::json NestedArrays(int levels) {
  nlohmann::json deep = 1;
  for (int i = 0; i < levels; ++i) {
    nlohmann::json wrapper = nlohmann::json::array();
    wrapper.push_back(std::move(deep));
    deep = std::move(wrapper);
  }
  return deep;
}

}  // namespace testing_support
