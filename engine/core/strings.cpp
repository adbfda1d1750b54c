/*
 * Works on raw bytes with no locale, so only A-Z and a-z change case and the bytes of UTF-8
 * sequences pass through as they are. Trim and Split return views into the caller's characters,
 * which must outlive the results; the helpers that return std::string hand back copies. ParseInt
 * trims its input through Trim first, and StartsWithIgnoreCase cuts the text to the prefix's
 * length and leaves the comparison to EqualsIgnoreCase.
 */
#include "engine/core/strings.h"

#include <algorithm>
#include <charconv>

namespace engine {
namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

char LowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char UpperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kWhiteSpace);
  // Blank or empty text ends here; going on would call substr with npos, which throws.
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kWhiteSpace);
  return text.substr(first, last - first + 1);
}

std::string ToLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerChar(c);
  return out;
}

std::string ToUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperChar(c);
  return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // The size test must come first, because std::equal reads as many characters from b as a has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerChar(x) == LowerChar(y); });
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

std::string BaseName(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      // A trailing separator leaves start at text.size(), which substr accepts, so "a," gives "a"
      // and "".
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::optional<int> ParseInt(std::string_view text) {
  text = Trim(text);
  // from_chars reads a leading '-' but refuses '+', so a '+' is dropped beforehand.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Overflow sets ec, and unread characters leave ptr short of end, so "12px" is refused rather
  // than read as 12.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::string JoinInts(const std::vector<int>& values, char separator) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += separator;
    text += std::to_string(values[i]);
  }
  return text;
}

}  // namespace engine
