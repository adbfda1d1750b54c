// The host settings reader: any file text gives settings (or is refused) and the settings
// written back read back the same.
#include "engine/host/host_settings.h"
#include "engine/host/json_file.h"
#include "engine/json/bounded_json.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::JsonParse parsed = engine::ParseBoundedJson(fuzz::Text(data, size), engine::kHostFileMaxBytes);
  if (!parsed.ok() || !parsed.value.is_object()) return 0;
  bool complete = false;
  // The input may lack fields, so this first "complete" is not checked; the text written from the
  // settings has to read as complete.
  const engine::HostSettings settings = engine::HostSettings::FromJson(parsed.value, &complete);
  const nlohmann::json written = settings.ToJson();
  const std::string text = written.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  // The limit is the text's own length, so the reread cannot be refused for size, even where
  // indentation and filled-in fields make it longer than the input was allowed to be.
  const engine::JsonParse reread = engine::ParseBoundedJson(text, text.size());
  FUZZ_CHECK(reread.ok());
  bool rereadComplete = false;
  const engine::HostSettings again = engine::HostSettings::FromJson(reread.value, &rereadComplete);
  FUZZ_CHECK(rereadComplete);
  FUZZ_CHECK(again.ToJson() == written);
  return 0;
}
