#include "tracking/track_json.h"

namespace TovarGames::Tracking {

std::optional<nlohmann::json> TrackJson::Parse(std::string_view text, engine::JsonLimits limits, std::string* why) {
  return engine::ParseBoundedJson(text, limits, why);
}

std::string TrackJson::MemberText(const nlohmann::json& value) {
  if (value.is_null()) return "";
  return value.is_string() ? value.get<std::string>() : Write(value);
}

std::string TrackJson::ForLog(std::string_view text) {
  std::size_t end = text.size();
  if (end > kLoggedBytes) {
    // Not in the middle of a UTF-8 sequence: back to the start of the character cut.
    end = kLoggedBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  }
  std::string out(text.substr(0, end));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  if (text.size() > kLoggedBytes) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace TovarGames::Tracking
