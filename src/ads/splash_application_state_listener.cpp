/*
 * Decides on each return to the foreground whether the re-entry splash is due. The host's call is
 * only forwarded to the main thread, where the stored time of the last pass is compared with now.
 * Without a stored time the check is skipped and the splash is requested at once.
 */
#include "ads/splash_application_state_listener.h"

#include <chrono>
#include <stdexcept>

#include "ads/ad_manager.h"
#include "config/default_game_config.h"
#include "engine/host/local_time.h"
#include "engine/log/log.h"
#include "engine/store/player_prefs.h"
#include "engine/threads/main_thread_dispatcher.h"

namespace TovarGames::ad {

std::string SplashApplicationStateListener::Invoke(const std::string& method, const std::vector<std::string>&) {
  if (method == "onForeground") onForeground();
  return "";
}

void SplashApplicationStateListener::onForeground() {
  // The preference store belongs to the main thread, so the whole check runs there.
  engine::MainThreadDispatcher::Post([] { OnForegroundMainThread(); });
}

void SplashApplicationStateListener::OnForegroundMainThread() {
  if (engine::PlayerPrefs::HasKey(kReenterTimeKey)) {
    try {
      const std::string stored = engine::PlayerPrefs::GetString(kReenterTimeKey, "");
      const std::optional<engine::WallTime> last = engine::ParseIsoTime(stored);
      if (!last) throw std::invalid_argument("\"" + stored.substr(0, 40) + "\" is not a time");
      // Fractional minutes: with a limit of 3, 150 seconds give 2.5 and stop here, while exactly
      // 180 seconds pass.
      const double minutes = std::chrono::duration<double, std::ratio<60>>(engine::SystemNow() - *last).count();
      if (minutes < TovarGames::Config::DefaultGameConfig{}.ReenterAdTime) return;
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("onForeground Error ") + e.what());
      return;
    }
  }
  // Stored before the splash is requested, so the wait counts from the request, whether or not an
  // ad appears.
  engine::PlayerPrefs::SetString(kReenterTimeKey, engine::FormatIsoTime(engine::SystemNow()));
  engine::Log::Info("SplashApplicationStateListener onForeground");
  if (AdManager* ads = AdManager::Instance()) ads->showSplash();
}

}  // namespace TovarGames::ad
