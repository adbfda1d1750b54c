/*
 * Scans the format once from left to right, copying text and replacing placeholders. Inserted
 * arguments are not scanned again, so braces inside them stay literal.
 */
#include "core/composite_format.h"

#include <cctype>

#include "engine/log/log.h"

namespace TovarGames::Config {

std::string FormatComposite(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(format.size());
  bool warned = false;
  auto warn = [&] {
    if (!warned) engine::Log::Warning("bad composite format: " + std::string(format));
    warned = true;
  };
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    // Doubled braces are tested before placeholders, so "{{0}}" gives "{0}" and not an argument.
    if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
      out += '}';
      i += 2;
      continue;
    }
    if (c == '{') {
      const std::size_t close = format.find('}', i);
      std::size_t digitsEnd = i + 1;
      while (digitsEnd < format.size() && std::isdigit(static_cast<unsigned char>(format[digitsEnd]))) ++digitsEnd;
      // One to six digits are required, which keeps std::stoul below from throwing on an empty or
      // oversized number.
      const bool hasIndex = digitsEnd > i + 1 && digitsEnd - (i + 1) <= 6;
      const bool wellFormed = close != std::string_view::npos && hasIndex &&
                              (digitsEnd == close || format[digitsEnd] == ',' || format[digitsEnd] == ':');
      if (wellFormed) {
        const std::size_t index = std::stoul(std::string(format.substr(i + 1, digitsEnd - i - 1)));
        if (index < args.size()) {
          out += args[index];
          i = close + 1;
          continue;
        }
      }
      // Only the brace is copied here; the rest follows as plain text, so "{5}" with two arguments
      // stays "{5}" and warns once.
      warn();
      out += c;
      ++i;
      continue;
    }
    if (c == '}') warn();
    out += c;
    ++i;
  }
  return out;
}

}  // namespace TovarGames::Config
