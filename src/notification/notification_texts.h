// The packaged weekly notification texts, "Lang/notification/" + language code.
//
//   {"weekDays": [{"dayOfWeek": 1, "time": "20:00", "title": "...", "content": "..."}, ...]}
//   dayOfWeek 0 Sunday .. 6 Saturday; time "H:mm"
//
//   NewLogic::notification::ReadNotificationTexts(lang)   nullopt + error when missing or unreadable
//   NewLogic::notification::ParseNotificationTime("9:30")  {9, 30}; nullopt unless "H:mm" numbers
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace NewLogic::notification {

struct NotificationEntry {
  int dayOfWeek = 0;
  std::string time;
  std::string title;
  std::string content;
};

struct NotificationTexts {
  std::vector<NotificationEntry> weekDays;
};

void from_json(const nlohmann::json& j, NotificationEntry& e);
void from_json(const nlohmann::json& j, NotificationTexts& t);

std::optional<NotificationTexts> ReadNotificationTexts(const std::string& lang, std::string* error = nullptr);
std::optional<std::pair<int, int>> ParseNotificationTime(std::string_view text);

}  // namespace NewLogic::notification
