/*
 * Reads one language's notification texts from a JSON resource and parses their clock times.
 * Absent JSON fields keep the struct defaults, while a field of the wrong type makes the library
 * throw, which ReadNotificationTexts() turns into nullopt plus a message. Time strings are loaded
 * unchecked; a bad one shows only when ParseNotificationTime() is called on it.
 */
#include "notification/notification_texts.h"

#include "engine/resources/resources.h"

namespace NewLogic::notification {
namespace {

// Whole non-negative number made of 1 or 2 digits.
std::optional<int> SmallNumber(std::string_view text) {
  // Two digits at most keep the result within 0..99, so the sum below cannot overflow.
  if (text.empty() || text.size() > 2) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

void from_json(const nlohmann::json& j, NotificationEntry& e) {
  e.dayOfWeek = j.value("dayOfWeek", e.dayOfWeek);
  e.time = j.value("time", e.time);
  e.title = j.value("title", e.title);
  e.content = j.value("content", e.content);
}

void from_json(const nlohmann::json& j, NotificationTexts& t) {
  t.weekDays = j.value("weekDays", t.weekDays);
}

std::optional<NotificationTexts> ReadNotificationTexts(const std::string& lang, std::string* error) {
  const std::string path = "Lang/notification/" + lang;
  auto fail = [&](const std::string& why) -> std::optional<NotificationTexts> {
    if (error) *error = why;
    return std::nullopt;
  };
  std::optional<nlohmann::json> json = engine::Resources::LoadJson(path);
  if (!json) return fail("notification texts not found or unreadable: " + path);
  try {
    return json->get<NotificationTexts>();
  } catch (const nlohmann::json::exception& e) {
    return fail("notification texts " + path + " are malformed: " + e.what());
  }
}

std::optional<std::pair<int, int>> ParseNotificationTime(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  auto hours = SmallNumber(text.substr(0, colon));
  // Everything after the first colon counts as minutes, so "9:30:00" leaves "30:00", which is too
  // long and is refused.
  auto minutes = SmallNumber(text.substr(colon + 1));
  if (!hours || !minutes || *hours > 23 || *minutes > 59) return std::nullopt;
  return std::make_pair(*hours, *minutes);
}

}  // namespace NewLogic::notification
