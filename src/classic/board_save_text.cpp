/*
 * Turns a tile list into one line of text and back. Reading first cuts the text to the size limit,
 * then splits it at the bars and keeps the parts that parse whole as two integers. Neither
 * direction checks ranges, so "99,3" comes through as a pair.
 */
#include "classic/board_save_text.h"

#include <charconv>

namespace {

// A whole decimal integer ("-3" and "12" are, "1a", " 1" and "" are not).
bool ParseInt(std::string_view text, int& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // The end check rejects "1a", where from_chars stops early; the error code rejects a value too
  // large for int.
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::string BoardSaveText::Write(std::span<const BoardTile> tiles) {
  std::string out;
  for (const BoardTile& t : tiles) {
    if (!out.empty()) out += '|';
    out += std::to_string(t.index);
    out += ',';
    out += std::to_string(t.number);
  }
  return out;
}

BoardSaveText::Parts BoardSaveText::Read(std::string_view text) {
  Parts parts;
  if (text.size() > kMaxLength) {
    parts.cut = true;
    // The part the limit runs through is dropped whole.
    const std::size_t lastBar = text.rfind('|', kMaxLength);
    text = lastBar == std::string_view::npos ? std::string_view() : text.substr(0, lastBar);
  }
  if (text.empty()) return parts;
  std::size_t begin = 0;
  // With <= an empty last part is still visited: "0,2|" gives one pair and one skipped part.
  while (begin <= text.size()) {
    std::size_t bar = text.find('|', begin);
    if (bar == std::string_view::npos) bar = text.size();
    const std::string_view part = text.substr(begin, bar - begin);
    const std::size_t comma = part.find(',');
    int index = 0;
    int number = 0;
    if (comma != std::string_view::npos && ParseInt(part.substr(0, comma), index) &&
        ParseInt(part.substr(comma + 1), number)) {
      parts.pairs.emplace_back(index, number);
    } else {
      ++parts.skipped;
    }
    begin = bar + 1;
  }
  return parts;
}
