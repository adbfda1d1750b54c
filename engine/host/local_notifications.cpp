/*
 * Keeps a list of notifications, delivers those that are due and stores the list as JSON. The
 * service loads the file when constructed, and its changing methods update the lists in memory and
 * then write the whole file again. Attach hooks DeliverDue into the runtime's PreUpdate phase,
 * where due entries go to the delivered list and repeating ones move to their next turn. Reading
 * and printing also work on a plain NotificationSchedule, so a stored schedule can be shown
 * without a service. Ids are drawn from one counter, which loading raises above every id found in
 * the file.
 */
#include "engine/host/local_notifications.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/app/app_info.h"
#include "engine/core/runtime.h"
#include "engine/host/json_file.h"
#include "engine/log/log.h"

namespace engine {
namespace {

using nlohmann::json;

// Not owned: the constructor sets it and the destructor clears it, but just when it still points
// to the service being destroyed, so a newer service stays current.
LocalNotificationService* g_current = nullptr;

// Delivered notifications kept, like a notification tray.
constexpr std::size_t kDeliveredKept = 50;

json ChannelToJson(const NotificationChannel& c) {
  return {{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}};
}

// ScheduleFromJson reads these same keys back, so a key renamed here must be renamed there too.
// Fire times are stored in whole seconds.
json ScheduledToJson(const ScheduledNotification& s) {
  const LocalNotification& n = s.notification;
  return {{"id", s.id},
          {"channel", s.channelId},
          {"title", n.title},
          {"text", n.text},
          {"smallIcon", n.smallIcon},
          {"largeIcon", n.largeIcon},
          {"fireTime", FormatIsoTime(n.fireTime)},
          {"repeatIntervalSeconds", n.repeatInterval.count()}};
}

json DeliveredToJson(const DeliveredNotification& d) {
  return {{"id", d.id},
          {"channel", d.channelId},
          {"title", d.title},
          {"text", d.text},
          {"deliveredAt", FormatIsoTime(d.deliveredAt)}};
}

// A missing key and a value of another type both read as empty, so a bad entry causes no type
// exception.
std::string Text(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Floating-point values, 3.0 included, are not integers to the JSON library and give the fallback.
long long Number(const json& j, const char* key, long long fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number_integer() ? it->get<long long>() : fallback;
}

// Ids from the file stay in a range where the next one cannot overflow.
int Id(const json& j, const char* key, long long fallback) {
  // The upper bound is 1073741824, about half of what an int holds. Negative ids become 0, which
  // ScheduleFromJson replaces for scheduled entries.
  return static_cast<int>(std::clamp<long long>(Number(j, key, fallback), 0, 1LL << 30));
}

// Uses the largest unit that divides the interval evenly, so the text stays exact: 1209600 s gives
// "every 2 weeks", while 5400 s is not a whole number of hours and gives "every 90 minutes".
std::string RepeatText(std::chrono::seconds interval) {
  const long long s = interval.count();
  if (s <= 0) return "once";
  auto every = [](long long n, const char* unit) {
    return n == 1 ? std::string("every ") + unit : "every " + std::to_string(n) + " " + unit + "s";
  };
  if (s % 604800 == 0) return s == 604800 ? "weekly" : every(s / 604800, "week");
  if (s % 86400 == 0) return s == 86400 ? "daily" : every(s / 86400, "day");
  if (s % 3600 == 0) return every(s / 3600, "hour");
  if (s % 60 == 0) return every(s / 60, "minute");
  return every(s, "second");
}

// Keeps each printed entry on one row even when its text holds line breaks.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '\r', ' ');
  return text;
}

}  // namespace

// A one-time notification, or one still ahead, keeps its fire time, so a result at or before now
// means a one-time entry that is due.
WallTime NextFireTime(const LocalNotification& n, WallTime now) {
  if (n.repeatInterval.count() <= 0 || n.fireTime > now) return n.fireTime;
  const long long seconds = n.repeatInterval.count();
  if (seconds % 86400 != 0) {
    // The division rounds down and the 1 steps past now. With an hourly repeat from 10:00, 12:30
    // gives 2 + 1 = 3 periods, so 13:00; exactly 12:00 also gives 13:00, since a turn equal to now
    // counts as used.
    const auto periods = (now - n.fireTime) / n.repeatInterval + 1;
    return n.fireTime + n.repeatInterval * periods;
  }
  // Whole days: step by calendar days so the local time of day survives daylight-saving changes.
  const long long days = seconds / 86400;
  // This is a first guess that takes each day as 86400 s; a 23-hour or 25-hour day can put it one
  // turn off. Daily from Saturday 20:00 with a 23-hour day between, Sunday 20:30 is 23.5 h later
  // and gives turn 1, which has already passed, so the loop below moves on to Monday.
  long long turns = (now - n.fireTime) / n.repeatInterval + 1;
  WallTime next = AddLocalDays(n.fireTime, days * turns);
  while (next <= now) next = AddLocalDays(n.fireTime, days * ++turns);
  // Corrects a guess that is too late. With a 25-hour day between, Sunday 19:30 is 24.5 h after
  // Saturday 20:00 and gives turn 2, Monday; turn 1, Sunday 20:00, is still ahead and is taken
  // instead.
  while (turns > 1) {
    WallTime earlier = AddLocalDays(n.fireTime, days * (turns - 1));
    if (earlier <= now) break;
    next = earlier;
    --turns;
  }
  return next;
}

// The output is reset first, so Missing and Damaged leave an empty schedule. JSON that parses but
// is not an object counts as Damaged too.
ScheduleRead ReadNotificationSchedule(const std::string& path, NotificationSchedule& out, std::string* problem) {
  out = NotificationSchedule{};
  JsonFileRead read = ReadJsonFile(path);
  if (read.status == JsonFileRead::Status::Missing) return ScheduleRead::Missing;
  if (read.status == JsonFileRead::Status::Damaged || !read.value.is_object()) {
    if (problem) *problem = read.status == JsonFileRead::Status::Damaged ? read.problem : "not a JSON object";
    return ScheduleRead::Damaged;
  }
  ScheduleFromJson(read.value, out, path);
  return ScheduleRead::Ok;
}

// Takes what it can use and leaves the rest out. Ids are settled last, because a new one must lie
// above every id in both lists.
void ScheduleFromJson(const nlohmann::json& j, NotificationSchedule& out, const std::string& path) {
  out = NotificationSchedule{};
  if (!j.is_object()) return;
  if (auto it = j.find("channels"); it != j.end() && it->is_array()) {
    for (const json& c : *it) {
      // Notifications find their channel by id, so one without an id could not be used.
      if (!c.is_object() || Text(c, "id").empty()) continue;
      out.channels.push_back({Text(c, "id"), Text(c, "name"), Text(c, "description"),
                              static_cast<int>(Number(c, "importance", 3))});
    }
  }
  if (auto it = j.find("scheduled"); it != j.end() && it->is_array()) {
    for (const json& s : *it) {
      if (!s.is_object()) continue;
      const std::string fireText = Text(s, "fireTime");
      std::string why;
      auto fire = ParseIsoTime(fireText, &why);
      if (!fire) {
        Log::Warning("Notifications: an entry with the fire time \"" + LogExcerpt(fireText) + "\" (" + why +
                     ") is left out of " + path);
        continue;
      }
      // Checked as a plain number before it becomes a duration. A negative interval passes and is
      // stored as 0, meaning once.
      const long long repeat = Number(s, "repeatIntervalSeconds", 0);
      if (repeat > kMaxRepeatInterval.count()) {
        Log::Warning("Notifications: an entry repeating every " + std::to_string(repeat) + " s (more than " +
                     std::to_string(kMaxRepeatInterval.count()) + " s) is left out of " + path);
        continue;
      }
      ScheduledNotification entry;
      entry.id = Id(s, "id", 0);
      entry.channelId = Text(s, "channel");
      // Filled by position: the values must stay in the order of LocalNotification's fields, or
      // the texts would silently change places.
      entry.notification = {Text(s, "title"), Text(s, "text"), Text(s, "smallIcon"),
                            Text(s, "largeIcon"), *fire, std::chrono::seconds(std::max(0LL, repeat))};
      out.scheduled.push_back(std::move(entry));
    }
  }
  if (auto it = j.find("delivered"); it != j.end() && it->is_array()) {
    for (const json& d : *it) {
      if (!d.is_object()) continue;
      // An unreadable delivery time does not drop the entry; it gets the default WallTime.
      auto at = ParseIsoTime(Text(d, "deliveredAt"));
      out.delivered.push_back({Id(d, "id", 0), Text(d, "channel"), Text(d, "title"),
                               Text(d, "text"), at.value_or(WallTime{})});
    }
  }
  // Guards against a stored counter that is missing or too low: with nextId 3 and an entry with id
  // 7, counting resumes at 8.
  out.nextId = std::max(1, Id(j, "nextId", 1));
  for (const auto& s : out.scheduled) out.nextId = std::max(out.nextId, s.id + 1);
  for (const auto& d : out.delivered) out.nextId = std::max(out.nextId, d.id + 1);
  // A hand-edited file may repeat or leave out ids; each scheduled entry needs its own.
  std::vector<int> seen;
  // The first entry with an id keeps it. Ids 4, 4, 0 with nextId 5 become 4, 5, 6; the new numbers
  // cannot meet a later entry because the counter is already above them all.
  for (auto& s : out.scheduled) {
    if (s.id <= 0 || std::find(seen.begin(), seen.end(), s.id) != seen.end()) s.id = out.nextId++;
    seen.push_back(s.id);
  }
}

// Loading comes first, so Current() does not hand out this service before its lists are filled.
LocalNotificationService::LocalNotificationService(std::string path, Clock clock)
    : path_(std::move(path)), clock_(std::move(clock)) {
  Load();
  g_current = this;
}

LocalNotificationService::~LocalNotificationService() {
  // The attached runtime is not owned. It is called just when it is still the current one, as the
  // stored pointer alone does not show whether it still exists.
  if (runtime_ && Runtime::Current() == runtime_) runtime_->RemoveHook(hook_);
  if (g_current == this) g_current = nullptr;
}

LocalNotificationService* LocalNotificationService::Current() { return g_current; }

std::string LocalNotificationService::DefaultPath() {
  return (std::filesystem::path(AppInfo::persistentDataPath()) / "notifications.json").string();
}

void LocalNotificationService::SetClock(Clock clock) { clock_ = std::move(clock); }

// An empty clock function means the system clock, so SetClock({}) switches back to it.
WallTime LocalNotificationService::Now() const { return clock_ ? clock_() : SystemNow(); }

// Reads into a local schedule and takes it over just on Ok. In the other cases the members keep
// their defaults, empty lists and a counter of 1.
void LocalNotificationService::Load() {
  NotificationSchedule schedule;
  std::string problem;
  switch (ReadNotificationSchedule(path_, schedule, &problem)) {
    case ScheduleRead::Missing:
      return;
    case ScheduleRead::Damaged:
      MoveAside(path_, problem);
      return;
    case ScheduleRead::Ok:
      break;
  }
  channels_ = std::move(schedule.channels);
  scheduled_ = std::move(schedule.scheduled);
  delivered_ = std::move(schedule.delivered);
  nextId_ = schedule.nextId;
}

// Entries are written in fire-time order through scheduled(), so the file's order can differ from
// that of scheduled_. WriteJsonFile logs a failed write, and the lists in memory keep the change.
void LocalNotificationService::Save() const {
  json j = {{"nextId", nextId_},
            {"channels", json::array()},
            {"scheduled", json::array()},
            {"delivered", json::array()}};
  for (const auto& c : channels_) j["channels"].push_back(ChannelToJson(c));
  for (const auto& s : scheduled()) j["scheduled"].push_back(ScheduledToJson(s));
  for (const auto& d : delivered_) j["delivered"].push_back(DeliveredToJson(d));
  WriteJsonFile(path_, j);
}

// Registering a known id replaces that channel in place, and notifications already scheduled for
// it stay linked through the id.
void LocalNotificationService::RegisterNotificationChannel(const NotificationChannel& channel) {
  if (channel.id.empty()) {
    Log::Error("Notifications: a channel needs an id");
    return;
  }
  auto it = std::find_if(channels_.begin(), channels_.end(),
                         [&](const NotificationChannel& c) { return c.id == channel.id; });
  if (it != channels_.end()) {
    *it = channel;
  } else {
    channels_.push_back(channel);
  }
  Save();
}

int LocalNotificationService::SendNotification(const LocalNotification& notification,
                                               const std::string& channelId) {
  bool known = std::any_of(channels_.begin(), channels_.end(),
                           [&](const NotificationChannel& c) { return c.id == channelId; });
  if (!known) {
    Log::Error("Notifications: channel \"" + LogExcerpt(channelId) + "\" is not registered; \"" +
               LogExcerpt(notification.title) + "\" is not scheduled");
    return -1;
  }
  // The same limits apply when the file is read; an entry let through here beyond them would be
  // dropped at the next load.
  if (!IsSupportedTime(notification.fireTime) || notification.repeatInterval > kMaxRepeatInterval) {
    Log::Error("Notifications: \"" + LogExcerpt(notification.title) + "\" is not scheduled: its fire time must lie in the years " +
               std::to_string(kEarliestYear) + " to " + std::to_string(kLatestYear) + " and it may repeat at most every " +
               std::to_string(kMaxRepeatInterval.count()) + " s");
    return -1;
  }
  ScheduledNotification entry;
  // A refused notification has returned by now, so it uses up no id.
  entry.id = nextId_++;
  entry.channelId = channelId;
  entry.notification = notification;
  if (entry.notification.repeatInterval.count() < 0) entry.notification.repeatInterval = std::chrono::seconds(0);
  scheduled_.push_back(std::move(entry));
  Save();
  // Save does not reorder scheduled_, so the last element is still the new one; entry itself has
  // been moved from.
  return scheduled_.back().id;
}

// A repeating notification can stand in both lists under one id, several times among the
// delivered, and all of these go. An unknown id leaves the file untouched.
void LocalNotificationService::CancelNotification(int id) {
  auto removed = std::erase_if(scheduled_, [id](const ScheduledNotification& s) { return s.id == id; });
  removed += std::erase_if(delivered_, [id](const DeliveredNotification& d) { return d.id == id; });
  if (removed > 0) Save();
}

void LocalNotificationService::CancelAllNotifications() {
  scheduled_.clear();
  delivered_.clear();
  Save();
}

// Returns a sorted copy, and entries with equal fire times keep the order they have in scheduled_.
std::vector<ScheduledNotification> LocalNotificationService::scheduled() const {
  std::vector<ScheduledNotification> out = scheduled_;
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return a.notification.fireTime < b.notification.fireTime;
  });
  return out;
}

// The time is taken once, so the loop and the removal below agree on what is due even if the clock
// moves on meanwhile.
int LocalNotificationService::DeliverDue() {
  const WallTime now = Now();
  int count = 0;
  for (auto& s : scheduled_) {
    LocalNotification& n = s.notification;
    if (n.fireTime > now) continue;
    ++count;
    delivered_.push_back({s.id, s.channelId, n.title, n.text, now});
    Log::Info("Notification: " + LogExcerpt(n.title) + " - " + LogExcerpt(n.text));
    // A repeating notification missed several times shows once and moves to its next turn.
    if (n.repeatInterval.count() > 0) n.fireTime = NextFireTime(n, now);
  }
  // When attached this runs every frame, and without this return each frame would rewrite the
  // file.
  if (count == 0) return 0;
  // Repeating entries were already moved past now in the loop, so this removes exactly the
  // one-time entries just delivered.
  std::erase_if(scheduled_, [now](const ScheduledNotification& s) {
    return s.notification.repeatInterval.count() <= 0 && s.notification.fireTime <= now;
  });
  // New deliveries are appended, so the oldest are at the front: with 53 entries the first 3 go.
  if (delivered_.size() > kDeliveredKept)
    delivered_.erase(delivered_.begin(),
                     delivered_.begin() + static_cast<std::ptrdiff_t>(delivered_.size() - kDeliveredKept));
  Save();
  return count;
}

// Drops the earlier hook first, so attaching again does not deliver twice per frame. The hook
// captures this, which is why the destructor removes it.
void LocalNotificationService::Attach(Runtime& runtime) {
  if (runtime_) runtime_->RemoveHook(hook_);
  runtime_ = &runtime;
  hook_ = runtime.AddHook(Phase::PreUpdate, [this] { DeliverDue(); }, 50);
}

void PrintNotificationSchedule(std::ostream& out, const std::string& path, const NotificationSchedule& schedule,
                               WallTime now) {
  // Indexed by LocalWeekday, where 0 is Sunday, so the order must not change.
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  out << "Local notifications (" << path << ")\n";
  for (const auto& c : schedule.channels) {
    out << "channel " << c.id << " \"" << OneLine(c.name) << "\": " << OneLine(c.description) << " (importance "
        << c.importance << ")\n";
  }
  // Repeating notifications are listed at their next turn.
  std::vector<ScheduledNotification> list = schedule.scheduled;
  // Changes the copy alone. A one-time entry in the past keeps its time and is marked "(due)"
  // below.
  for (auto& s : list) s.notification.fireTime = NextFireTime(s.notification, now);
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    return a.notification.fireTime < b.notification.fireTime;
  });
  if (list.empty()) {
    out << "no notifications scheduled\n";
    return;
  }
  out << list.size() << (list.size() == 1 ? " notification" : " notifications") << " scheduled:\n";
  for (const auto& s : list) {
    const LocalNotification& n = s.notification;
    std::string repeat = RepeatText(n.repeatInterval);
    // Pads to 12 characters to line up the titles; a longer text such as "every 90 minutes" is not
    // cut.
    repeat.resize(std::max<std::size_t>(repeat.size(), 12), ' ');
    out << "  " << kDays[LocalWeekday(n.fireTime)] << " " << FormatLocalTime(n.fireTime) << "  " << repeat
        << "  " << OneLine(n.title) << " | " << OneLine(n.text) << (n.fireTime <= now ? "  (due)" : "") << "\n";
  }
}

void PrintNotificationSchedule(std::ostream& out, const LocalNotificationService& service) {
  NotificationSchedule schedule;
  schedule.channels = service.channels();
  schedule.scheduled = service.scheduled();
  schedule.delivered = service.delivered();
  PrintNotificationSchedule(out, service.path(), schedule, service.Now());
}

void PrintNotificationSchedule(std::ostream& out) {
  if (const auto* current = LocalNotificationService::Current()) {
    PrintNotificationSchedule(out, *current);
    return;
  }
  NotificationSchedule schedule;
  const std::string path = LocalNotificationService::DefaultPath();
  // The result is not checked: a missing or damaged file prints as an empty schedule. Unlike the
  // service's Load, this does not move a damaged file aside.
  ReadNotificationSchedule(path, schedule);
  PrintNotificationSchedule(out, path, schedule, SystemNow());
}

}  // namespace engine
