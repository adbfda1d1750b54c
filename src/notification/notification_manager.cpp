/*
 * Turns a packaged weekly list of texts into scheduled local notifications. Init() clears what the
 * service holds, loads the texts for the language code, groups them by weekday and walks seven
 * days from the current time, sending repeating notifications. Errors go through Fail(), which
 * stores and logs the reason and yields false, so a caller can return its result directly.
 */
#include "notification/notification_manager.h"

#include <chrono>
#include <map>
#include <vector>

#include "config/config_manager.h"
#include "config/game_config.h"
#include "engine/app/app_info.h"
#include "engine/core/strings.h"
#include "engine/host/local_notifications.h"
#include "engine/log/log.h"
#include "notification/notification_texts.h"
#include "platform/game_plugin.h"

namespace NewLogic::notification {

using engine::LocalNotification;
using engine::LocalNotificationService;
using engine::WallTime;
using TovarGames::Utils::GamePlugin;

namespace {

// A notification due this soon (or already past) today is not scheduled for today.
constexpr auto kTooSoon = std::chrono::seconds(5);

}  // namespace

// The host's language overrides the system's: "fil-PH" is lower-cased to "fil-ph", contains "fil"
// and gives "ph" even when the system language is Spanish. The match is a substring anywhere in
// the tag, with "fil" tested before "ms"; unlisted languages end up as "en".
std::string NotificationManager::LanguageCode(const std::string& systemLanguage, const std::string& hostLanguage) {
  std::string code = "en";
  if (systemLanguage == "Indonesian") code = "id";
  else if (systemLanguage == "Portuguese") code = "pt";
  else if (systemLanguage == "Spanish") code = "es";
  else if (systemLanguage == "Thai") code = "th";
  else if (systemLanguage == "Vietnamese") code = "vn";

  const std::string host = engine::ToLower(hostLanguage);
  if (host.find("fil") != std::string::npos) return "ph";
  if (host.find("ms") != std::string::npos) return "ms";
  return code;
}

std::string NotificationManager::lang() const {
  return LanguageCode(engine::AppInfo::systemLanguage(), GamePlugin::GetLanguage());
}

// A clock set through SetClock() wins, then the service's own; the system clock serves when there
// is neither.
WallTime NotificationManager::Now() const {
  if (clock_) return clock_();
  if (const auto* service = LocalNotificationService::Current()) return service->Now();
  return engine::SystemNow();
}

bool NotificationManager::Fail(std::string error) {
  lastError_ = std::move(error);
  engine::Log::Error("NotificationManager Error " + lastError_);
  return false;
}

bool NotificationManager::Init() {
  auto config = TovarGames::Config::ConfigManager<NewLogic::Config::GameConfig>::Instance()->GetConfig();
  return Init(NotificationSettings{config->notificationOn, config->testNotificationTime});
}

bool NotificationManager::Init(const NotificationSettings& settings) {
  // Cleared before anything can fail, so lastError() describes the latest run only.
  lastError_.clear();
  // Switched off: what was scheduled before stays.
  if (!settings.notificationOn) {
    engine::Log::Info("CloseNotification");
    return true;
  }
  // Switched on: what was scheduled before goes.
  engine::Log::Info("OpenNotification");
  LocalNotificationService* service = LocalNotificationService::Current();
  if (!service) return Fail("no local notification service");
  service->CancelAllNotifications();

  // Entries by weekday, in file order.
  const std::string code = lang();
  std::string error;
  std::optional<NotificationTexts> texts = ReadNotificationTexts(code, &error);
  if (!texts) return Fail(error);
  std::map<int, std::vector<NotificationEntry>> byDay;
  for (const NotificationEntry& entry : texts->weekDays) byDay[entry.dayOfWeek].push_back(entry);

  // The channel, on a clean slate.
  service->CancelAllNotifications();
  service->RegisterNotificationChannel({ChannelId, ChannelName, ChannelDescription, ChannelImportance});

  // The 7 days from today; entries 5 seconds ahead or less wait for their next weekly turn.
  const WallTime now = Now();
  const auto week = std::chrono::seconds(std::chrono::days(RepeatDays));
  for (int day = 0; day < RepeatDays; ++day) {
    const int weekday = engine::LocalWeekday(engine::LocalTimeAt(now, day, 0, 0));
    auto it = byDay.find(weekday);
    // Seven consecutive days meet each weekday once, so the file needs at least one entry for
    // every weekday; a gap fails Init() after the earlier days have already been sent.
    if (it == byDay.end())
      return Fail("Lang/notification/" + code + " has no entry for weekday " + std::to_string(weekday));
    for (const NotificationEntry& entry : it->second) {
      auto time = ParseNotificationTime(entry.time);
      if (!time) return Fail("Lang/notification/" + code + ": time \"" + entry.time + "\" is not H:mm");
      const WallTime fire = engine::LocalTimeAt(now, day, time->first, time->second);
      // At 19:59:55 an entry for 20:00 is exactly 5 seconds ahead and is skipped; at 19:59:54 it
      // is 6 seconds ahead and is sent.
      if (fire - now <= kTooSoon) continue;
      service->SendNotification({entry.title, entry.content, SmallIcon, LargeIcon, fire, week}, ChannelId);
      engine::Log::Info("添加推送 " + engine::FormatLocalTime(fire));
    }
  }

  // A test notification, when asked for.
  if (settings.testNotificationTime >= 0) {
    const WallTime fire = now + std::chrono::seconds(settings.testNotificationTime);
    service->SendNotification({"测试标题", "测试内容", SmallIcon, LargeIcon, fire, std::chrono::seconds(0)}, ChannelId);
  }
  return true;
}

}  // namespace NewLogic::notification
