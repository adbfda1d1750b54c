// NewLogic::notification::NotificationManager: the weekly local notifications.
//
//   NotificationManager::Instance()->lang()       language code of the notification texts
//   NotificationManager::Instance()->Init()       schedules the week ahead, as the game
//                                                 configuration's notificationOn and
//                                                 testNotificationTime say
//   Init(settings)                                the same with the given settings
//   false from Init: logged as "NotificationManager Error <reason>", kept in lastError();
//                    what was scheduled before the failure stays
//   SetClock(fn)                                  "now" of the schedule; default: the service's clock
//   NotificationManager::LanguageCode(systemLanguage, hostLanguage)   the code rule
//
// Notifications go to engine::LocalNotificationService::Current() on the channel "channel_id".
#pragma once

#include <functional>
#include <string>

#include "core/singleton.h"
#include "engine/host/local_time.h"

namespace NewLogic::notification {

struct NotificationSettings {
  bool notificationOn = false;
  int testNotificationTime = -1;  // seconds from now; -1 for none
};

class NotificationManager : public tovar::Singleton<NotificationManager> {
 public:
  using Clock = std::function<engine::WallTime()>;

  static inline const std::string ChannelId = "channel_id";
  static inline const std::string ChannelName = "Default Channel";
  static inline const std::string ChannelDescription = "Generic notifications";
  static constexpr int ChannelImportance = 3;
  static inline const std::string SmallIcon = "icon_push_1";
  static inline const std::string LargeIcon = "icon_push_0";
  static constexpr int RepeatDays = 7;

  std::string lang() const;
  bool Init();
  bool Init(const NotificationSettings& settings);

  void SetClock(Clock clock) { clock_ = std::move(clock); }
  const std::string& lastError() const { return lastError_; }

  static std::string LanguageCode(const std::string& systemLanguage, const std::string& hostLanguage);

 private:
  engine::WallTime Now() const;
  bool Fail(std::string error);

  Clock clock_;
  std::string lastError_;
};

}  // namespace NewLogic::notification
