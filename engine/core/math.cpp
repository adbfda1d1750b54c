/*
 * Turns "#"-prefixed hex text into a Color: each character becomes a value from 0 to 15, one or
 * two of those make a channel, and the result is stored only after every digit has passed.
 */
#include "engine/core/math.h"

namespace engine {
namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool Color::FromHex(std::string_view text, Color& out) {
  if (text.empty() || text.front() != '#') return false;
  std::string_view digits = text.substr(1);
  const std::size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  int values[8] = {};
  for (std::size_t i = 0; i < n; ++i) {
    values[i] = HexDigit(digits[i]);
    if (values[i] < 0) return false;
  }
  // Alpha stays at 1 for the three and six digit forms, so "#f80" gives 1, 0.533, 0, 1.
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  if (n <= 4) {
    // One digit per channel: "f" means 0xff.
    for (std::size_t i = 0; i < n; ++i) channels[i] = static_cast<float>(values[i] * 17) / 255.0f;
  } else {
    // Two digits make one byte, high digit first: "80" is 8 * 16 + 0 = 128, about 0.502.
    for (std::size_t i = 0; i < n / 2; ++i)
      channels[i] = static_cast<float>(values[2 * i] * 16 + values[2 * i + 1]) / 255.0f;
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

}  // namespace engine
