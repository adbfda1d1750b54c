// engine/host/local_notifications: local notifications with channels, kept as a schedule.
//
// The schedule lives in "<data folder>/notifications.json" (channels, scheduled and repeating
// notifications, the last delivered ones) and is rewritten atomically after every change, so
// another instance, a later run or `kestrel --notifications` reads it back. A damaged file is
// moved aside (reported in the log) and a fresh schedule started.
//
//   engine::LocalNotificationService service(path, clock);  the last one made is Current()
//   service.RegisterNotificationChannel({id, name, description, importance})
//   service.SendNotification(notification, channelId)   -> id (> 0); -1 and an error when the
//                                                          channel is not registered or the time
//                                                          or repeat is out of range (kMaxRepeatInterval)
//   service.CancelNotification(id), CancelAllNotifications()   (scheduled and delivered)
//   service.scheduled()                                  by fire time
//   service.DeliverDue()                                 shows what is due: logged and kept in
//                                                        delivered(); repeating ones move on
//   service.Attach(runtime)                              DeliverDue every frame (PreUpdate)
//   service.Now()                                        the service's clock
//   engine::LocalNotificationService::DefaultPath()      "<data folder>/notifications.json"
//   engine::ReadNotificationSchedule(path, schedule)     the stored schedule, read only
//   engine::NextFireTime(notification, now)              first turn after now of a repeating one
//   engine::PrintNotificationSchedule(out[, service])    the schedule as text: time, repeat, title, text
//   engine::PrintNotificationSchedule(out, path, schedule, now)   the same for a schedule read from path
// Repeat intervals of whole days keep the local time of day across daylight-saving changes
// (a weekly 20:00 stays 20:00); other intervals are exact durations.
#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/host/local_time.h"

namespace engine {

class Runtime;

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  // 3 = default
};

struct LocalNotification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  WallTime fireTime;
  std::chrono::seconds repeatInterval{0};  // 0 = once
};

struct ScheduledNotification {
  int id = 0;
  std::string channelId;
  LocalNotification notification;
};

struct DeliveredNotification {
  int id = 0;
  std::string channelId;
  std::string title;
  std::string text;
  WallTime deliveredAt;
};

struct NotificationSchedule {
  std::vector<NotificationChannel> channels;
  std::vector<ScheduledNotification> scheduled;
  std::vector<DeliveredNotification> delivered;
  int nextId = 1;
};

enum class ScheduleRead { Ok, Missing, Damaged };

// The longest repeat interval: ten years. Longer ones, and fire times outside the supported
// years (local_time.h), are refused when scheduled and left out (with a log line) when read.
inline constexpr std::chrono::seconds kMaxRepeatInterval{3650LL * 86400};

// Reads the stored schedule without changing the file (entries that cannot be read are left
// out, each with a log line); a Damaged file's reason goes to problem.
ScheduleRead ReadNotificationSchedule(const std::string& path, NotificationSchedule& out,
                                      std::string* problem = nullptr);
// The schedule a tree holds, read by the same rules; path names it in the log lines.
void ScheduleFromJson(const nlohmann::json& j, NotificationSchedule& out, const std::string& path);
WallTime NextFireTime(const LocalNotification& notification, WallTime now);

class LocalNotificationService {
 public:
  using Clock = std::function<WallTime()>;

  explicit LocalNotificationService(std::string path, Clock clock = {});
  ~LocalNotificationService();
  LocalNotificationService(const LocalNotificationService&) = delete;
  LocalNotificationService& operator=(const LocalNotificationService&) = delete;

  static LocalNotificationService* Current();
  static std::string DefaultPath();

  void RegisterNotificationChannel(const NotificationChannel& channel);
  int SendNotification(const LocalNotification& notification, const std::string& channelId);
  void CancelNotification(int id);
  void CancelAllNotifications();
  int DeliverDue();  // number delivered now

  void Attach(Runtime& runtime);
  void SetClock(Clock clock);
  WallTime Now() const;

  const std::string& path() const { return path_; }
  const std::vector<NotificationChannel>& channels() const { return channels_; }
  std::vector<ScheduledNotification> scheduled() const;  // by fire time
  const std::vector<DeliveredNotification>& delivered() const { return delivered_; }

 private:
  void Load();
  void Save() const;

  std::string path_;
  Clock clock_;
  std::vector<NotificationChannel> channels_;
  std::vector<ScheduledNotification> scheduled_;
  std::vector<DeliveredNotification> delivered_;
  int nextId_ = 1;
  Runtime* runtime_ = nullptr;
  int hook_ = 0;
};

void PrintNotificationSchedule(std::ostream& out, const std::string& path, const NotificationSchedule& schedule,
                               WallTime now);
void PrintNotificationSchedule(std::ostream& out, const LocalNotificationService& service);
// The current service's schedule, or the one kept in the data folder when none is running.
void PrintNotificationSchedule(std::ostream& out);

}  // namespace engine
