// The host's event messages to the tracking hub, delivered as the host bridge delivers them.
// The first byte picks the variant (even: the Android message, odd: the iOS one), the rest is
// the message text. A message is tracked at most once, only when it reads as a JSON object
// within the hub's bounds with a non-empty string "eventName", under that name; every log line
// stays short whatever the text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/host/host_messages.h"
#include "engine/json/bounded_json.h"
#include "fuzz/fuzz_support.h"
#include "support/recording_tracker.h"
#include "tracking/data_tracking_manager.h"

namespace {

using TovarGames::Tracking::DataTrackingManager;

// Longest log line the hub writes for a message: its fixed texts and two excerpts.
constexpr std::size_t kLongestLogLine = 1024;

struct Hub {
  engine::Runtime runtime;
  std::shared_ptr<testing_support::RecordingTracker> tracker = std::make_shared<testing_support::RecordingTracker>();
  std::size_t longestLine = 0;
};

Hub* g_hub = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  static Hub hub;
  g_hub = &hub;
  DataTrackingManager::Instance()->RegisterTracker(hub.tracker);
  engine::Log::Subscribe([](engine::LogLevel, const std::string& text) {
    if (text.size() > g_hub->longestLine) g_hub->longestLine = text.size();
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool ios = (data[0] & 1) != 0;
  const std::string text(fuzz::Text(data + 1, size - 1));
  g_hub->tracker->Clear();
  g_hub->longestLine = 0;

  FUZZ_CHECK(engine::DeliverHostMessage("DataTrackingManager", ios ? "IOSNativeTrackEvent" : "NativeTrackEvent", text));
  FUZZ_CHECK(g_hub->longestLine <= kLongestLogLine);

  const engine::JsonParse parsed = engine::ParseBoundedJson(text, DataTrackingManager::kMaxNativeMessageBytes,
                                                             DataTrackingManager::kMaxNativeMessageDepth);
  const bool named = parsed.ok() && parsed.value.is_object() && parsed.value.contains("eventName") &&
                     parsed.value["eventName"].is_string() && !parsed.value["eventName"].get<std::string>().empty();
  FUZZ_CHECK(g_hub->tracker->events.size() == (named ? 1u : 0u));
  if (named) FUZZ_CHECK(g_hub->tracker->events[0].name == parsed.value["eventName"].get<std::string>());
  return 0;
}
