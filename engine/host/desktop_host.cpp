/*
 * Answers the game's calls by host class and method name from the loaded settings, and passes
 * events back through the registered state listener. The constructor loads the settings, builds
 * the clock from them, gives that clock to the notification service, then registers the handlers
 * and creates the object that watches the window's focus. Handlers read settings_ at the time of
 * each call, so a change made through settings() shows in the next answer.
 * PrintNotificationSchedule needs no host: it reads the same two files from the data folder and
 * prints.
 */
#include "engine/host/desktop_host.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "engine/app/app_info.h"
#include "engine/core/guarded_call.h"
#include "engine/core/runtime.h"
#include "engine/host/focus_watcher.h"
#include "engine/host/host_language.h"
#include "engine/host/json_file.h"
#include "engine/host/web_pages.h"
#include "engine/log/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Set by the newest host and cleared only by that same host's destructor; an earlier host that is
// still alive does not become current again.
DesktopHost* g_current = nullptr;

// The host clock: the given one, or "clockStart" running on from now, or the system clock.
LocalNotificationService::Clock MakeClock(LocalNotificationService::Clock given, const std::string& start) {
  if (given) return given;
  if (start.empty()) return SystemNow;
  std::string why;
  auto parsed = ParseIsoTime(start, &why);
  if (!parsed) {
    Log::Warning("Host settings: \"clockStart\" \"" + LogExcerpt(start) + "\" is refused (" + why +
                 "); using the system clock");
    return SystemNow;
  }
  // Elapsed time comes from the steady clock, so setting the system clock during play does not
  // shift the game's time. With a start of 10:00:00, a call 90 seconds after this line gives
  // 10:01:30.
  const auto launched = std::chrono::steady_clock::now();
  const WallTime origin = *parsed;
  // Both values are captured by copy, because the returned clock is used long after this function
  // ends.
  return [origin, launched] {
    return origin + std::chrono::duration_cast<WallClock::duration>(std::chrono::steady_clock::now() - launched);
  };
}

fs::path DataFolder(const std::string& dataDir) {
  return dataDir.empty() ? fs::path(AppInfo::persistentDataPath()) : fs::path(dataDir);
}

}  // namespace

DesktopHost::DesktopHost(Runtime& runtime, DesktopHostOptions options)
    : runtime_(runtime), ratingDialog_([this](RatingAnswer answer) { OnRatingAnswer(answer); }) {
  const fs::path dir = DataFolder(options.dataDir);
  std::error_code ec;
  // With an error_code, a folder that cannot be created does not throw out of the constructor.
  fs::create_directories(dir, ec);
  settingsPath_ = (dir / "host-settings.json").string();
  settings_ = HostSettings::Load(settingsPath_);
  // Must follow Load, which supplies clockStart, and precede the notification service, which gets
  // the same clock so that its times agree with Now().
  clock_ = MakeClock(std::move(options.clock), settings_.clockStart);
  notifications_ = std::make_unique<LocalNotificationService>((dir / "notifications.json").string(), clock_);
  notifications_->Attach(runtime_);
  RegisterClasses();

  GameObject* holder = CreateObject("[DesktopHost]");
  DontDestroyOnLoad(holder);
  HostFocusWatcher* watcher = holder->AddComponent<HostFocusWatcher>();
  // The callback holds a plain this pointer, so the destructor has to clear it.
  watcher->onForeground = [this] { NotifyForeground(); };
  watcher_ = watcher;
  g_current = this;
}

DesktopHost::~DesktopHost() {
  if (g_current == this) g_current = nullptr;
  if (HostFocusWatcher* watcher = watcher_.get()) {
    // Cleared before the object is destroyed, so a focus event that still reaches the watcher
    // cannot call into a host that is gone.
    watcher->onForeground = nullptr;
    Destroy(watcher->gameObject());
  }
}

DesktopHost* DesktopHost::Current() { return g_current; }

void DesktopHost::SaveSettings() const { settings_.Save(settingsPath_); }

std::string DesktopHost::LanguageTag() const {
  return settings_.language.empty() ? EnvironmentLanguageTag() : settings_.language;
}

WallTime DesktopHost::Now() const { return clock_(); }

void DesktopHost::NotifyForeground() {
  Log::Info("Host: the application is back in the foreground");
  // The local shared_ptr keeps the listener alive during Invoke, even if its handler registers
  // another listener and so replaces stateListener_.
  if (std::shared_ptr<HostProxy> listener = stateListener_)
    GuardedCall([&] { listener->Invoke("onForeground", {}); });
}

void DesktopHost::OpenWebPage(const std::string& url, const std::string& title) {
  // The check comes before the page is recorded, so a refused address never enters openedPages_; a
  // host method calling this passes the HostError on to the game.
  if (!IsWebAddress(url)) throw HostError("not a web address: " + LogExcerpt(url));
  openedPages_.push_back(url);
  Log::Info("Host: web view \"" + LogExcerpt(title) + "\" " + LogExcerpt(url));
  // The page is already recorded and logged here, so openedPages() also lists pages for which no
  // browser was started, as in a headless run.
  if (settings_.openBrowser && !runtime_.options().headless) OpenInBrowser(url);
}

void DesktopHost::OnRatingAnswer(RatingAnswer answer) {
  // Any answer but Rate ends here, and so does Rate while no rating address is set.
  if (answer != RatingAnswer::Rate || settings_.ratingUrl.empty()) return;
  // OpenWebPage throws when ratingUrl is not a web address, and this runs from the dialog's
  // callback rather than from a bridge call that would turn the error into a reply.
  GuardedCall([&] { OpenWebPage(settings_.ratingUrl, "Rate " + AppInfo::productName()); });
}

// Handlers capture this, and a HostObject shares ownership of its class, so one obtained from this
// bridge must not be called after the host is destroyed.
void DesktopHost::RegisterClasses() {
  bridge_.DefineStatic(kGamePlugin, "getAndroidMetaData", [this](const HostArgs& args) {
    auto it = settings_.metaData.find(HostArgText(args, 0));
    // An unknown key gives the same empty text as a key stored with an empty value.
    return it == settings_.metaData.end() ? std::string() : it->second;
  });
  bridge_.DefineMethod(kGamePlugin, "GetLanguage", [this](const HostArgs&) { return LanguageTag(); });

  bridge_.DefineMethod(kWebViewPlugin, "ShowComment", [this](const HostArgs&) {
    // The player's choice arrives through OnRatingAnswer; the game gets an empty text from this
    // call whatever is chosen.
    ratingDialog_.Show();
    return std::string();
  });
  bridge_.DefineMethod(kWebViewPlugin, "openWebView", [this](const HostArgs& args) {
    // The title is optional, but a missing address makes HostArgText throw.
    OpenWebPage(HostArgText(args, 0), args.size() > 1 ? HostArgText(args, 1) : std::string());
    return std::string();
  });

  bridge_.DefineStatic(kApplication, "setStateListener", [this](const HostArgs& args) {
    std::shared_ptr<HostProxy> listener = HostArgProxy(args, 0);
    // HostArgProxy has already refused a null proxy, so listener can be dereferenced. The
    // interface name is checked before the assignment, so a wrong object leaves the earlier
    // listener in place.
    if (listener->interfaceName() != kStateListener)
      throw HostError("setStateListener expects " + std::string(kStateListener) + ", not " +
                      listener->interfaceName());
    // There is one listener at a time; a new one replaces the last.
    stateListener_ = std::move(listener);
    return std::string();
  });

  bridge_.SetActivityClass(kActivity);
  bridge_.DefineMethod(kActivity, "GetOAID", [this](const HostArgs&) { return settings_.oaid; });
  bridge_.DefineMethod(kActivity, "getSecureString", [this](const HostArgs& args) {
    // Any name other than "android_id" gives an empty text, not an error.
    return HostArgText(args, 0) == "android_id" ? settings_.androidId : std::string();
  });
  bridge_.DefineMethod(kActivity, "getDeviceId", [this](const HostArgs&) { return settings_.imei; });
}

int PrintNotificationSchedule(const std::string& dataDir, std::ostream& out) {
  const fs::path dir = DataFolder(dataDir);
  const std::string path = (dir / "notifications.json").string();
  // Read only: listing the schedule never rewrites the host's files.
  std::string clockStart;
  // The file is read directly because HostSettings::Load may write it, filling in missing keys and
  // ids, or move a damaged one aside. A settings file that cannot be used leaves clockStart empty,
  // which selects the system clock.
  JsonFileRead settings = ReadJsonFile((dir / "host-settings.json").string());
  if (settings.status == JsonFileRead::Status::Ok && settings.value.is_object()) {
    auto it = settings.value.find("clockStart");
    if (it != settings.value.end() && it->is_string()) clockStart = it->get<std::string>();
  }
  NotificationSchedule schedule;
  std::string problem;
  if (ReadNotificationSchedule(path, schedule, &problem) == ScheduleRead::Damaged) {
    out << "Local notifications (" << path << ")\n"
        << "the schedule file is damaged (" << problem
        << ") and cannot be read; the game moves it aside at its next start\n";
    return 1;
  }
  // The clock is read right after it is made, so with a valid clockStart the schedule is shown as
  // of that start time.
  PrintNotificationSchedule(out, path, schedule, MakeClock({}, clockStart)());
  return 0;
}

}  // namespace engine
