// LocalizationRegex: a compiled PCRE2 pattern (UTF-8) for the string table's row splitting.
//
//   LocalizationRegex re(pattern, extraOptions)   compiled with PCRE2_UTF | PCRE2_MATCH_INVALID_UTF
//                                                 | extraOptions;
//                                                 a bad pattern is logged and ok() is false
//   re.ok()
//   re.AllGroupTexts(subject, "x")                every match, left to right, gives the text of its
//                                                 group "x" (the first set one of duplicate names;
//                                                 "" when none is set); after an empty match the
//                                                 search goes on one character further
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#ifndef PCRE2_CODE_UNIT_WIDTH
#define PCRE2_CODE_UNIT_WIDTH 8
#endif
#include <pcre2.h>

class LocalizationRegex {
 public:
  LocalizationRegex(std::string_view pattern, std::uint32_t extraOptions);

  bool ok() const { return code_ != nullptr; }
  std::vector<std::string> AllGroupTexts(std::string_view subject, const std::string& group) const;

 private:
  struct CodeFree {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
  };
  struct MatchDataFree {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
  };
  using Code = std::unique_ptr<pcre2_code, CodeFree>;
  using MatchData = std::unique_ptr<pcre2_match_data, MatchDataFree>;

  Code code_;
};
