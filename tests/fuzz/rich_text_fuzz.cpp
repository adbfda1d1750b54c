// The rich-text parser: the runs hold exactly the text without its tags, and colours parse
// without reading past their text.
#include "engine/ui/rich_text.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  const engine::TextStyle base;
  const std::vector<engine::TextRun> runs = engine::RichText::Parse(text, base);
  std::string joined;
  for (const engine::TextRun& run : runs) joined += run.text;
  FUZZ_CHECK(joined == engine::RichText::Strip(text));
  FUZZ_CHECK(joined.size() <= text.size());
  engine::Color color;
  engine::ParseHtmlColor(text, color);
  return 0;
}
