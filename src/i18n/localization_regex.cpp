/*
 * Compiles a PCRE2 pattern and collects the text of a named group from each successive match. A
 * pattern that does not compile is logged and leaves code_ null, and AllGroupTexts then returns an
 * empty list. Otherwise the name is resolved to group numbers once, and each match adds one
 * string, empty if the group took no part.
 */
#include "i18n/localization_regex.h"

#include "engine/log/log.h"

namespace {

std::string ErrorText(int code) {
  PCRE2_UCHAR buffer[256] = {};
  const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
  return length < 0 ? "error " + std::to_string(code) : std::string(reinterpret_cast<const char*>(buffer));
}

// Offset of the character after the one starting at offset (UTF-8).
std::size_t NextCharacter(std::string_view text, std::size_t offset) {
  // At the end of the text this returns size + 1, which ends the match loop.
  ++offset;
  while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) ++offset;
  return offset;
}

}  // namespace

LocalizationRegex::LocalizationRegex(std::string_view pattern, std::uint32_t extraOptions) {
  int error = 0;
  PCRE2_SIZE errorOffset = 0;
  // With PCRE2_MATCH_INVALID_UTF, a subject with malformed bytes can still be searched instead of
  // failing the match.
  code_.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                            PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | extraOptions, &error, &errorOffset, nullptr));
  if (!code_) {
    engine::Log::Error("Regular expression does not compile at " + std::to_string(errorOffset) + ": " +
                       ErrorText(error));
  }
}

std::vector<std::string> LocalizationRegex::AllGroupTexts(std::string_view subject, const std::string& group) const {
  std::vector<std::string> texts;
  if (!code_) return texts;

  // Numbers of every group carrying the name, in pattern order.
  std::vector<std::size_t> numbers;
  PCRE2_SPTR first = nullptr;
  PCRE2_SPTR last = nullptr;
  const int entrySize = pcre2_substring_nametable_scan(code_.get(), reinterpret_cast<PCRE2_SPTR>(group.c_str()),
                                                       &first, &last);
  // Several entries appear when the pattern reuses the name. An unknown name leaves numbers empty,
  // so every match adds an empty string.
  if (entrySize > 0) {
    for (PCRE2_SPTR entry = first; entry <= last; entry += entrySize) {
      // An entry starts with the group number, high byte first: 01 02 is 258.
      numbers.push_back(static_cast<std::size_t>((entry[0] << 8) | entry[1]));
    }
  } else if (entrySize != PCRE2_ERROR_NOSUBSTRING) {
    engine::Log::Error("Regular expression group " + group + ": " + ErrorText(entrySize));
    return texts;
  }

  MatchData match(pcre2_match_data_create_from_pattern(code_.get(), nullptr));
  if (!match) return texts;
  const auto* data = reinterpret_cast<PCRE2_SPTR>(subject.data());
  std::size_t start = 0;
  // The end position itself is tried too, since an empty match is possible there.
  while (start <= subject.size()) {
    const int rc = pcre2_match(code_.get(), data, subject.size(), start, 0, match.get(), nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) break;
    if (rc < 0) {
      engine::Log::Error("Regular expression match failed: " + ErrorText(rc));
      break;
    }
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match.get());
    const std::uint32_t pairs = pcre2_get_ovector_count(match.get());
    std::string text;
    for (std::size_t number : numbers) {
      // Group n has its start at ovector[2n] and its end at ovector[2n + 1]; the first group that
      // took part wins.
      if (number >= pairs || ovector[2 * number] == PCRE2_UNSET) continue;
      text.assign(subject.substr(ovector[2 * number], ovector[2 * number + 1] - ovector[2 * number]));
      break;
    }
    texts.push_back(std::move(text));
    const std::size_t matchStart = ovector[0];
    const std::size_t matchEnd = ovector[1];
    // An empty match must move on by a character or it would repeat forever: a* on "ba" matches at
    // 0, 1 and 2, then stops.
    start = matchEnd > matchStart ? matchEnd : NextCharacter(subject, matchEnd);
  }
  return texts;
}
