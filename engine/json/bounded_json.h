// engine/json/bounded_json: the one way a JSON text from outside the program is read.
//
// Every JSON text that comes from outside (the host's files and the notification schedule,
// server replies and the remote configuration, messages from the host application) is parsed
// here, never with nlohmann::json::parse directly. A text larger than the caller's size limit,
// or nested deeper than the depth limit, is refused before a tree is built: nlohmann's parser
// itself is iterative, but copying, dumping and destroying a tree recurse once per level, so a
// tree of 100,000 levels would overflow the stack. Every tree this returns is at most
// maxDepth levels deep and can be copied, dumped and destroyed safely.
//
// A refusal is the input's unparsable case for its caller: a host file is moved aside, a
// reply is a failed request, a configuration falls back to the one it had. Error texts never
// quote the input, so they can be logged as they are.
//
//   engine::JsonParse r = engine::ParseBoundedJson(text, kReplyMaxBytes);
//   if (!r.ok()) Log::Warning("Config: the reply is refused: " + r.error);
//   else Use(r.value);
//
// Helpers for trees already read:
//   engine::JsonDeeperThan(value, maxDepth)   whether a tree nests deeper than maxDepth (iterative:
//                                       safe on any depth); depth counts containers, "{}" is 1
//   engine::JsonIntegerIn(value, lo, hi)      the value when it is an integer in [lo, hi] (signed
//                                       or unsigned in the JSON), else nullopt
//
// r.error is one of "empty", "larger than N bytes (M bytes)", "nested deeper than 64 levels",
// "not JSON (syntax error at byte N)". Each caller names its own size limit (a constant beside
// the code that reads that input); the depth limit is kJsonMaxDepth for every use.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deepest nesting of arrays and objects accepted from outside: 64 containers inside each
// other. Every JSON text this program reads or writes needs fewer than ten.
inline constexpr int kJsonMaxDepth = 64;

struct JsonParse {
  nlohmann::json value;  // null unless ok()
  std::string error;     // why the text was refused; "" when ok()
  bool ok() const { return error.empty(); }
};

JsonParse ParseBoundedJson(std::string_view text, std::size_t maxBytes, int maxDepth = kJsonMaxDepth);
bool JsonDeeperThan(const nlohmann::json& value, int maxDepth);
std::optional<long long> JsonIntegerIn(const nlohmann::json& value, long long lo, long long hi);

}  // namespace engine
