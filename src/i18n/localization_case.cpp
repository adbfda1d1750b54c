/*
 * Upper-cases UTF-8 text one character at a time and replaces placeholders. LocalizationToUpper
 * passes each position through Decode, Upper and Encode, and copies a byte that Decode refuses.
 * One character maps to exactly one, so a letter without a single-character counterpart in Upper,
 * such as ß, stays as it is.
 */
#include "i18n/localization_case.h"

#include <cstdint>

namespace {

// Decodes one well-formed UTF-8 sequence at text[at]; length 0 when it is not one.
char32_t Decode(std::string_view text, std::size_t at, std::size_t& length) {
  // char may be signed; without the cast, bytes from 0x80 up could turn negative and pass the
  // ASCII test below.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  length = 0;
  std::size_t count = 0;
  char32_t code = 0;
  if (lead < 0x80) {
    length = 1;
    return lead;
  }
  // The high bits of the lead byte give the sequence length, the low bits the start of the code.
  // For é, bytes C3 A9: 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 is 0xE9.
  if ((lead & 0xE0) == 0xC0) {
    count = 2;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    count = 3;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    count = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (at + count > text.size()) return 0;
  for (std::size_t i = 1; i < count; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  // kMinimum is indexed by the sequence length: C0 80 decodes to 0, below the 0x80 that two bytes
  // need, and is refused.
  if (code < kMinimum[count] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  length = count;
  return code;
}

void Encode(char32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool Odd(char32_t c) { return (c & 1U) != 0; }

// Blocks where upper and lower case alternate: the lower letter is the odd (or even) one.
char32_t UpperInPairs(char32_t c, bool lowerIsOdd) { return Odd(c) == lowerIsOdd ? c - 1 : c; }

char32_t Upper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c < 0x80) return c;
  // Latin-1 Supplement (÷ is no letter, ÿ goes to Latin Extended-A).
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  // Latin Extended-A.
  if (c >= 0x100 && c <= 0x12F) return UpperInPairs(c, true);
  if (c == 0x131) return U'I';
  if (c >= 0x132 && c <= 0x137) return UpperInPairs(c, true);
  // Here the lower letter is the even one: ń, 0x144, becomes Ń, 0x143.
  if (c >= 0x139 && c <= 0x148) return UpperInPairs(c, false);
  if (c >= 0x14A && c <= 0x177) return UpperInPairs(c, true);
  if (c >= 0x179 && c <= 0x17E) return UpperInPairs(c, false);
  if (c == 0x17F) return U'S';
  // The horned o and u of Vietnamese.
  if (c == 0x1A1 || c == 0x1B0) return c - 1;
  // Greek.
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
  if (c >= 0x3B1 && c <= 0x3C1) return c - 0x20;
  // Final sigma shares its capital with 0x3C3; subtracting 0x20 would give 0x3A2, which is no
  // letter.
  if (c == 0x3C2) return 0x3A3;
  if (c >= 0x3C3 && c <= 0x3CB) return c - 0x20;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
  // Cyrillic.
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  if (c >= 0x460 && c <= 0x481) return UpperInPairs(c, true);
  if (c >= 0x48A && c <= 0x4BF) return UpperInPairs(c, true);
  // Latin Extended Additional (Vietnamese tone marks among them).
  if (c >= 0x1E00 && c <= 0x1E95) return UpperInPairs(c, true);
  if (c >= 0x1EA0 && c <= 0x1EFF) return UpperInPairs(c, true);
  // Full-width Latin.
  if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;
  return c;
}

}  // namespace

std::string LocalizationToUpper(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t length = 0;
    const char32_t code = Decode(text, at, length);
    // The length tells failure, not the code, because a NUL character also decodes to 0.
    if (length == 0) {
      out += text[at];
      ++at;
      continue;
    }
    Encode(Upper(code), out);
    at += length;
  }
  return out;
}

std::string LocalizationReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // An empty from is found at every position, so the loop below would never end.
  if (from.empty()) return text;
  std::string::size_type at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    // Continues behind the inserted text, so a from inside to is not replaced again: "a" to "aa"
    // ends.
    at += to.size();
  }
  return text;
}
