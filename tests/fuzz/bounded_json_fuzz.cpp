// The bounded JSON parser: never a tree deeper than its limit, and what it accepts reads back
// the same after a dump.
#include <algorithm>

#include "engine/json/bounded_json.h"
#include "fuzz/fuzz_support.h"

namespace {

// A low limit: texts over it stay short enough for the fuzzer to make and mutate quickly.
constexpr std::size_t kMaxBytes = 4096;

int Depth(const nlohmann::json& j) {
  int deepest = 0;
  if (j.is_structured())
    for (const auto& child : j) deepest = std::max(deepest, Depth(child));
  return j.is_structured() ? deepest + 1 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  const engine::JsonParse parsed = engine::ParseBoundedJson(text, kMaxBytes);
  if (!parsed.ok()) {
    FUZZ_CHECK(parsed.value.is_null());
    return 0;
  }
  FUZZ_CHECK(size <= kMaxBytes);
  FUZZ_CHECK(Depth(parsed.value) <= engine::kJsonMaxDepth);
  const std::string dumped = parsed.value.dump();
  const engine::JsonParse again = engine::ParseBoundedJson(dumped, dumped.size());
  FUZZ_CHECK(again.ok());
  FUZZ_CHECK(again.value == parsed.value);
  return 0;
}
