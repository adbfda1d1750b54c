/*
 * Draws hexadecimal digits from the system random device and shapes 32 of them into a hyphenated
 * version 4 UUID.
 */
#include "engine/core/random_id.h"

#include <random>
#include <string_view>

namespace engine {
namespace {

constexpr const char* kHexDigits = "0123456789abcdef";

}  // namespace

std::string RandomHex(int digits) {
  std::random_device device;
  std::uniform_int_distribution<int> nibble(0, 15);
  std::string out;
  if (digits <= 0) return out;
  out.reserve(static_cast<std::size_t>(digits));
  for (int i = 0; i < digits; ++i) out.push_back(kHexDigits[nibble(device)]);
  return out;
}

std::string NewUuid() {
  std::string hex = RandomHex(32);
  // Version 4; variant 10xx.
  hex[12] = '4';
  // The digit's value modulo 4 keeps its two random bits: 'e' is 14, 14 % 4 is 2, giving 'a'.
  hex[16] = "89ab"[std::string_view(kHexDigits).find(hex[16]) % 4];
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < hex.size(); ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) text += '-';
    text += hex[i];
  }
  return text;
}

}  // namespace engine
