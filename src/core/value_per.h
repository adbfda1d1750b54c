// ValuePer: a brick number and its weight in the draw of the next brick.
#pragma once

struct ValuePer {
  int Value = 0;  // brick number
  int Per = 0;    // weight in the draw

  ValuePer() = default;
  ValuePer(int value, int per) : Value(value), Per(per) {}
  bool operator==(const ValuePer&) const = default;
};
