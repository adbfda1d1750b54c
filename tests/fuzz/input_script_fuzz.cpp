// The input-script parser: every event it keeps is well formed and in time order.
#include <cmath>

#include "engine/input/input_script.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::InputScript script = engine::InputScript::Parse(std::string(fuzz::Text(data, size)));
  // Starting at 0 makes the order check refuse negative times as well. Equal times pass, so two
  // events may share a moment.
  double last = 0.0;
  for (const engine::ScriptEvent& ev : script.events) {
    FUZZ_CHECK(std::isfinite(ev.time) && ev.time >= last);
    last = ev.time;
    // Positions are fractions from 0 to 1, both ends included, whatever the event's kind; a NaN
    // fails these comparisons too.
    FUZZ_CHECK(ev.x >= 0.0f && ev.x <= 1.0f && ev.y >= 0.0f && ev.y <= 1.0f);
    if (ev.kind == engine::ScriptEvent::Kind::Key) FUZZ_CHECK(ev.key != engine::Key::None);
    if (ev.kind == engine::ScriptEvent::Kind::Screenshot) FUZZ_CHECK(!ev.file.empty());
  }
  return 0;
}
