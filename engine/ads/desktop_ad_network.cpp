/*
 * Simulates an ad network: loads run as timed tasks on one SDK thread, while full-screen ads and
 * banners are handled on the main thread. RequestLoad queues StartLoad, which takes an outcome
 * from Decide and queues FinishLoad; ShowFullscreen then uses up the ready ad, or Expire replaces
 * it once it is too old. mutex_ guards units, settings and switch state, taskMutex_ guards the
 * task queue, and the subscriptions have their own lock. A unit's generation number tells a late
 * task that its load has been superseded. A key must be set before InitializeSdk, and that must
 * succeed before ads load.
 */
#include "engine/ads/desktop_ad_network.h"

#include <algorithm>
#include <sstream>

#include "engine/ads/ad_banner.h"
#include "engine/ads/ad_debugger.h"
#include "engine/ads/ad_overlay.h"
#include "engine/audio/audio.h"
#include "engine/core/guarded_call.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/net/http_client.h"
#include "engine/threads/main_thread_dispatcher.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

constexpr std::size_t kLoggedReplyPrefix = 80;  // characters of an odd switch reply that reach the log
constexpr std::size_t kShownKeyPrefix = 4;      // characters of the SDK key the debugger shows

std::string Describe(AdFormat format, const std::string& unitId) {
  return std::string(AdFormatName(format)) + " '" + unitId + "'";
}

// Key values must run from 0 to Count without gaps for this loop to visit them all.
bool AnythingHeld(const Input& input) {
  if (input.mouseHeld(0)) return true;
  for (int k = 0; k < static_cast<int>(Key::Count); ++k)
    if (input.keyHeld(static_cast<Key>(k))) return true;
  return false;
}

}  // namespace

// The subscriber list, held by shared_ptr so that an AdSubscription can refer to it weakly and
// outlive the network. Callbacks are shared and const, so Emit can go on using them after it has
// let go of the lock.
struct DesktopAdNetwork::Registry {
  struct Entry {
    int id = 0;
    AdFormat format = AdFormat::Rewarded;
    std::shared_ptr<const AdCallbacks> callbacks;
  };
  std::mutex mutex;
  int lastId = 0;
  std::vector<Entry> entries;
};

// With a window, alwaysOpen_ lets the SDK thread run a task as soon as it is due. Headless, it
// runs tasks only while OnFrame or WaitForLoads holds the gate open, which ties loads to frames.
DesktopAdNetwork::DesktopAdNetwork(Runtime& runtime)
    : runtime_(runtime), registry_(std::make_shared<Registry>()), alwaysOpen_(!runtime.options().headless) {
  SetSettings(AdNetworkSettings{});
  now_ = runtime_.unscaledTime;
  frameHook_ = runtime_.AddHook(Phase::Input, [this] { OnFrame(); });
  Register(this);
}

void DesktopAdNetwork::OnFrame() {
  // The game gets its input back once nothing pressed during the ad is still held, so the
  // release of the closing press or key never reaches it.
  if (releasePending_ && !AnythingHeld(runtime_.input())) {
    releasePending_ = false;
    if (captures_ == 0) runtime_.input().SetCaptured(false);
  }
  std::unique_lock lock(taskMutex_);
  now_ = runtime_.upcomingTime();
  // The task thread is woken only for a task that is due (a wake-up every frame costs more
  // than the frame).
  const bool due = TaskDue();
  if (alwaysOpen_) {
    // Unlocked before the wake-up, so the SDK thread does not wake only to block on taskMutex_.
    lock.unlock();
    if (due) taskWake_.notify_all();
    return;
  }
  // Headless: everything due by this frame's time is done before the frame goes on.
  if (!due && !running_) return;
  gateOpen_ = true;
  taskWake_.notify_all();
  // Tasks added by other tasks are covered too: with a latency of 0, StartLoad queues a FinishLoad
  // that is due at once, and both are done before the frame goes on. The main thread is blocked
  // here, so a callback run by a task must not wait for the frame to end.
  taskIdle_.wait(lock, [this] { return stopping_ || (!running_ && !TaskDue()); });
  gateOpen_ = false;
}

// The order matters. alive_ goes first, so that events of the overlay, the debugger or posted work
// find it expired and leave this object alone. The SDK thread is joined before the members its
// tasks use are destroyed; a task in progress is finished, which can include a switch request, and
// queued ones are dropped.
DesktopAdNetwork::~DesktopAdNetwork() {
  Unregister(this);
  alive_.reset();
  {
    std::lock_guard lock(taskMutex_);
    stopping_ = true;
  }
  taskWake_.notify_all();
  taskIdle_.notify_all();
  if (thread_.joinable()) thread_.join();
  ResumeGame();
  // Input is handed back directly, because ResumeGame only marks the release as pending and
  // OnFrame will not run again to complete it.
  runtime_.input().SetCaptured(false);
  runtime_.RemoveHook(frameHook_);
  if (AdOverlay* shown = overlay_.get()) Destroy(shown->gameObject());
  if (AdDebugger* panel = debugger_.get()) Destroy(panel->gameObject());
  for (const auto& [unit, banner] : banners_)
    if (AdBanner* b = banner.get()) Destroy(b->gameObject());
}

// Null when there is no current SDK or when it is of another type.
DesktopAdNetwork* DesktopAdNetwork::Current() { return dynamic_cast<DesktopAdNetwork*>(MediationSdk::Current()); }

// ------------------------------------------------------------------ set-up

void DesktopAdNetwork::SetSdkKey(const std::string& sdkKey) {
  std::lock_guard lock(mutex_);
  sdkKey_ = sdkKey;
  Log::Info(sdkKey.empty() ? "Ad network: SDK key cleared" : "Ad network: SDK key set");
}

void DesktopAdNetwork::SetExtraParameter(const std::string& key, const std::string& value) {
  if (key != AdNetworkSettings::kExtraParameter) {
    Log::Info("Ad network: extra parameter '" + key + "' ignored");
    return;
  }
  SetSettings(AdNetworkSettings::FromText(value));
}

void DesktopAdNetwork::InitializeSdk() {
  std::lock_guard lock(mutex_);
  // Without a key initialized_ is left as it was; while it is false, RequestLoad answers each load
  // with kUnspecified.
  if (sdkKey_.empty()) {
    Log::Error("Ad network: InitializeSdk without an SDK key; no ad will load");
    return;
  }
  initialized_ = true;
  Log::Info("Ad network: initialised");
}

bool DesktopAdNetwork::IsInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

void DesktopAdNetwork::SetSettings(const AdNetworkSettings& settings) {
  std::lock_guard lock(mutex_);
  settings_ = settings;
  // A seed other than 0 makes the fill draws repeatable, and 0 takes a fresh one from
  // random_device. Each call reseeds, so applying the same fixed seed again restarts the sequence
  // of draws.
  rng_.seed(settings.seed != 0 ? settings.seed : std::random_device{}());
  Log::Info("Ad network: settings " + settings.ToJson().dump());
}

AdNetworkSettings DesktopAdNetwork::settings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

void DesktopAdNetwork::ShowMediationDebugger() {
  // One panel at a time, which also keeps its CaptureInput paired with a single ReleaseInput.
  if (debugger_.get()) return;
  // The panel's callbacks hold this as a plain pointer, so they test alive before using it in case
  // the panel is still there after the network has gone.
  std::weak_ptr<int> alive = alive_;
  debugger_ = AdDebugger::Open([this, alive] { return alive.expired() ? std::string() : Report(); },
                               [this, alive] {
                                 if (!alive.expired()) ReleaseInput();
                               });
  CaptureInput();
  Log::Info("Ad network: mediation debugger opened");
}

std::string DesktopAdNetwork::Report() const {
  std::lock_guard lock(mutex_);
  std::ostringstream out;
  out << "SDK key: "
      << (sdkKey_.empty()
              ? "none"
              : sdkKey_.substr(0, kShownKeyPrefix) + "... (" + std::to_string(sdkKey_.size()) + " characters)")
      << "\nInitialised: " << (initialized_ ? "yes" : "no") << "\nLatency " << settings_.latencyMs << " ms, fill "
      << static_cast<int>(settings_.fillRate * 100.0 + 0.5) << "%, expiry " << settings_.expirySeconds << " s"
      << "\nReward video " << settings_.rewardVideoSeconds << " s (close after " << settings_.rewardCloseAfterSeconds
      << " s), interstitial close after " << settings_.interstitialCloseAfterSeconds << " s"
      << "\nSwitch: " << (settings_.switchUrl.empty() ? "none" : settings_.switchUrl)
      << (switchUnreachable_ ? " (unreachable)" : "") << ", fill " << AdSwitch::FillName(lastSwitch_.fill) << "\n";
  const double now = Now();
  for (const auto& [key, unit] : units_) {
    const UnitStatus& s = unit.status;
    // The time is checked as well as the state, because a unit stays Ready past its expiry until
    // the Expire task has run.
    const bool ready = unit.state == UnitState::Ready && now < unit.expiresAt;
    out << "\n"
        << Describe(key.first, key.second) << ": "
        << (ready                              ? "ready"
            : unit.state == UnitState::Loading ? "loading"
                                               : "idle")
        << "\n  loads " << s.loads << ", fills " << s.fills << ", failures " << s.failures;
    if (s.failures > 0) out << " (last " << s.lastErrorCode << ")";
    out << ", shows " << s.shows;
  }
  return out.str();
}

// ------------------------------------------------------------------ notifications

AdSubscription DesktopAdNetwork::Subscribe(AdFormat format, AdCallbacks callbacks) {
  int id = 0;
  {
    std::lock_guard lock(registry_->mutex);
    id = ++registry_->lastId;
    registry_->entries.push_back({id, format, std::make_shared<const AdCallbacks>(std::move(callbacks))});
  }
  // Held weakly, so dropping a subscription after the network is gone does nothing. Ids are never
  // reused, so the erase can only hit its own entry.
  std::weak_ptr<Registry> weak = registry_;
  return AdSubscription([weak, id] {
    if (std::shared_ptr<Registry> registry = weak.lock()) {
      std::lock_guard lock(registry->mutex);
      std::erase_if(registry->entries, [id](const Registry::Entry& e) { return e.id == id; });
    }
  });
}

// Calls the subscribers of one format on the calling thread: the SDK thread for load events, the
// main thread for display events. The targets are copied under the lock and called after it is
// released, so a callback may subscribe or unsubscribe without a deadlock. One removed while the
// loop runs can still get this event.
void DesktopAdNetwork::Emit(AdFormat format, const std::function<void(const AdCallbacks&)>& call) const {
  std::vector<std::shared_ptr<const AdCallbacks>> targets;
  {
    std::lock_guard lock(registry_->mutex);
    for (const Registry::Entry& e : registry_->entries)
      if (e.format == format) targets.push_back(e.callbacks);
  }
  for (const auto& callbacks : targets) GuardedCall([&] { call(*callbacks); });
}

// Goes through the dispatcher instead of calling Emit inside the Show call, so subscribers are not
// entered from within the caller's own ShowRewardedAd or ShowInterstitial.
void DesktopAdNetwork::PostDisplayFailed(AdFormat format, const std::string& unitId, int errorCode) {
  std::weak_ptr<int> alive = alive_;
  MainThreadDispatcher::Post([this, alive, format, unitId, errorCode] {
    if (alive.expired()) return;
    Emit(format, [&](const AdCallbacks& c) {
      if (c.onDisplayFailed) c.onDisplayFailed(unitId, errorCode);
    });
  });
}

// ------------------------------------------------------------------ loads (SDK thread)

void DesktopAdNetwork::LoadRewardedAd(const std::string& unitId) { RequestLoad(AdFormat::Rewarded, unitId); }
void DesktopAdNetwork::LoadInterstitial(const std::string& unitId) { RequestLoad(AdFormat::Interstitial, unitId); }
bool DesktopAdNetwork::IsRewardedAdReady(const std::string& unitId) const {
  return Ready({AdFormat::Rewarded, unitId});
}
bool DesktopAdNetwork::IsInterstitialReady(const std::string& unitId) const {
  return Ready({AdFormat::Interstitial, unitId});
}

bool DesktopAdNetwork::Ready(const Key& key) const {
  std::lock_guard lock(mutex_);
  const auto it = units_.find(key);
  return it != units_.end() && it->second.state == UnitState::Ready && Now() < it->second.expiresAt;
}

// The case is chosen under mutex_ and acted on after its release, before Schedule takes
// taskMutex_. Every case except Ignore adds one to loadsInFlight_, and its chain of tasks must end
// in exactly one LoadFinished, or WaitForLoads would run into its timeout.
void DesktopAdNetwork::RequestLoad(AdFormat format, const std::string& unitId) {
  const Key key{format, unitId};
  enum class Next { Start, AnswerLoaded, Refuse, Ignore } next = Next::Start;
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(mutex_);
    if (!initialized_ || unitId.empty()) {
      next = Next::Refuse;
    } else {
      Unit& unit = units_[key];
      if (unit.state == UnitState::Loading) {
        // The load under way answers this request too: two calls in a row give one onLoaded or
        // onLoadFailed.
        next = Next::Ignore;
      } else if (unit.state == UnitState::Ready && Now() < unit.expiresAt) {
        // A still valid ad is reported again without a new load, and its expiry time does not
        // move.
        next = Next::AnswerLoaded;
      } else {
        unit.state = UnitState::Loading;
        // The later tasks carry this number and act only while the unit still has it.
        generation = ++unit.generation;
        ++unit.status.loads;
      }
    }
    if (next != Next::Ignore) ++loadsInFlight_;
  }
  switch (next) {
    case Next::Ignore:
      Log::Info("Ad network: " + Describe(format, unitId) + " is already loading");
      return;
    case Next::Refuse:
      Log::Warning("Ad network: cannot load " + Describe(format, unitId) +
                   (unitId.empty() ? ": no ad unit id" : ": the SDK is not initialised"));
      // Even a refusal is answered by a task, so load callbacks come from the SDK thread and never
      // from inside the Load call.
      Schedule(Now(), [this, format, unitId] {
        Emit(format, [&](const AdCallbacks& c) {
          if (c.onLoadFailed) c.onLoadFailed(unitId, AdErrorCode::kUnspecified);
        });
        LoadFinished();
      });
      return;
    case Next::AnswerLoaded:
      Schedule(Now(), [this, format, unitId] {
        Emit(format, [&](const AdCallbacks& c) {
          if (c.onLoaded) c.onLoaded(unitId);
        });
        LoadFinished();
      });
      return;
    case Next::Start:
      Log::Info("Ad network: loading " + Describe(format, unitId));
      Schedule(Now(), [this, key, generation] { StartLoad(key, generation); });
      return;
  }
}

// Runs on the SDK thread because Decide may block on a request for the switch. The latency counts
// from the decision, not from the Load call: 1500 ms puts FinishLoad 1.5 seconds after Decide
// returns.
void DesktopAdNetwork::StartLoad(const Key& key, std::uint64_t generation) {
  const Outcome outcome = Decide();
  Schedule(Now() + outcome.latencyMs / 1000.0,
           [this, key, generation, outcome] { FinishLoad(key, generation, outcome); });
}

void DesktopAdNetwork::FinishLoad(const Key& key, std::uint64_t generation, Outcome outcome) {
  bool deliver = false;
  double expiresAt = 0.0;
  {
    std::lock_guard lock(mutex_);
    const auto it = units_.find(key);
    // A result counts only if the unit is still loading under the same generation; otherwise no
    // event goes out, but LoadFinished below still runs to keep the count right.
    if (it != units_.end() && it->second.generation == generation && it->second.state == UnitState::Loading) {
      deliver = true;
      Unit& unit = it->second;
      if (outcome.filled) {
        unit.state = UnitState::Ready;
        unit.expiresAt = expiresAt = Now() + settings_.expirySeconds;
        ++unit.status.fills;
      } else {
        unit.state = UnitState::Idle;
        ++unit.status.failures;
        unit.status.lastErrorCode = outcome.errorCode;
      }
    }
  }
  if (deliver) {
    const AdFormat format = key.first;
    const std::string& unitId = key.second;
    if (outcome.filled) {
      Log::Info("Ad network: " + Describe(format, unitId) + " filled after " + std::to_string(outcome.latencyMs) +
                " ms");
      // Queued before the callbacks run. If the ad is shown in the meantime, ShowFullscreen raises
      // the generation and this task finds nothing to do.
      Schedule(expiresAt, [this, key, generation] { Expire(key, generation); });
      Emit(format, [&](const AdCallbacks& c) {
        if (c.onLoaded) c.onLoaded(unitId);
      });
    } else {
      Log::Info("Ad network: " + Describe(format, unitId) + " failed with code " + std::to_string(outcome.errorCode));
      Emit(format, [&](const AdCallbacks& c) {
        if (c.onLoadFailed) c.onLoadFailed(unitId, outcome.errorCode);
      });
    }
  }
  // Comes after Emit, so when WaitForLoads sees a count of 0 the callbacks of those loads have
  // returned.
  LoadFinished();
}

// Replaces an unshown ad that is too old. The unit goes from Ready straight to Loading under a new
// generation, so subscribers get another onLoaded or onLoadFailed without having asked. StartLoad
// is called directly, since this already runs as a task on the SDK thread.
void DesktopAdNetwork::Expire(const Key& key, std::uint64_t generation) {
  std::uint64_t reload = 0;
  {
    std::lock_guard lock(mutex_);
    const auto it = units_.find(key);
    if (it == units_.end() || it->second.generation != generation || it->second.state != UnitState::Ready) return;
    Unit& unit = it->second;
    unit.state = UnitState::Loading;
    reload = ++unit.generation;
    ++unit.status.loads;
    ++loadsInFlight_;
  }
  Log::Info("Ad network: " + Describe(key.first, key.second) + " expired; loading a new one");
  StartLoad(key, reload);
}

void DesktopAdNetwork::ExpireNow(AdFormat format, const std::string& unitId) {
  const Key key{format, unitId};
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(mutex_);
    const auto it = units_.find(key);
    if (it == units_.end() || it->second.state != UnitState::Ready) return;
    // Moving the expiry to now makes the ad count as not ready at once, before the task runs. The
    // task queued by FinishLoad stays in the queue and later finds a newer generation.
    it->second.expiresAt = Now();
    generation = it->second.generation;
  }
  Schedule(Now(), [this, key, generation] { Expire(key, generation); });
}

DesktopAdNetwork::Outcome DesktopAdNetwork::Decide() {
  const AdNetworkSettings s = settings();
  const AdSwitch sw = ReadSwitch(s.switchUrl);
  Outcome outcome;
  // A switch latency of 0 counts as a value and replaces the settings' latency; only a negative
  // one keeps it.
  outcome.latencyMs = sw.latencyMs >= 0 ? sw.latencyMs : s.latencyMs;
  switch (sw.fill) {
    case AdFill::Always:
      outcome.filled = true;
      break;
    case AdFill::Never:
      outcome.errorCode = AdErrorCode::kNoFill;
      break;
    case AdFill::Fail:
      outcome.errorCode = sw.errorCode;
      break;
    case AdFill::Config: {
      // rng_ and nextError_ are shared state, and SetSettings may reseed the generator from
      // another thread.
      std::lock_guard lock(mutex_);
      // The draw lies in [0, 1) and the comparison is strict, so a rate of 0 never fills and a
      // rate of 1 always does.
      outcome.filled = std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < s.fillRate;
      // Only failed draws move on through the list: with two codes, three failures report the
      // first, the second and the first again. The list must not be empty, because the remainder
      // divides by its size.
      if (!outcome.filled) outcome.errorCode = s.errorCodes[nextError_++ % s.errorCodes.size()];
      break;
    }
  }
  return outcome;
}

// Fetches the switch anew for each decision; a default AdSwitch, meaning the settings apply,
// stands in whenever it cannot be read. mutex_ is not held during the request, so calls such as
// IsRewardedAdReady do not stall on a slow server.
AdSwitch DesktopAdNetwork::ReadSwitch(const std::string& url) {
  if (url.empty()) return {};
  {
    std::lock_guard lock(mutex_);
    // After a failure no request is made until the retry time, so an absent server does not cost a
    // timeout on every load.
    if (switchUnreachable_ && Clock::now() < switchRetryAt_) return {};
  }
  HttpRequest request;
  request.url = url;
  request.timeoutSeconds = kSwitchTimeoutSeconds;
  request.maxBodyBytes = AdSwitch::kMaxBytes;  // a longer reply is refused while it arrives
  const HttpResponse reply = HttpClient::SendSync(request);
  std::string why;
  std::optional<AdSwitch> sw;
  if (!reply.ok) {
    why = reply.error;
  } else if (reply.status != 200) {
    why = "status " + std::to_string(reply.status);
  } else {
    // Parsed over a default switch and not over lastSwitch_, so a key missing from the reply goes
    // back to its default.
    sw = AdSwitch::Parse(reply.body, AdSwitch{}, &why);
    if (!sw) why += ": " + LogExcerpt(reply.body, kLoggedReplyPrefix);
  }
  std::lock_guard lock(mutex_);
  if (!sw) {
    // Warns on the first failure only; a successful read clears the flag and arms the warning
    // again.
    if (!switchUnreachable_)
      Log::Warning("Ad network: the ad switch cannot be read (" + why + "); loads follow the settings");
    switchUnreachable_ = true;
    switchRetryAt_ = Clock::now() + std::chrono::seconds(kSwitchRetrySeconds);
    lastSwitch_ = {};
    return {};
  }
  if (switchUnreachable_ || !(*sw == lastSwitch_)) Log::Info("Ad network: switch " + sw->ToJson().dump());
  switchUnreachable_ = false;
  lastSwitch_ = *sw;
  return *sw;
}

void DesktopAdNetwork::LoadFinished() {
  {
    std::lock_guard lock(mutex_);
    --loadsInFlight_;
  }
  loadsDone_.notify_all();
}

// Opens the gate so that headless tasks can run without a frame, though only those already due.
// Returns false if loads are still in flight at the timeout.
bool DesktopAdNetwork::WaitForLoads(std::chrono::milliseconds timeout) {
  {
    std::lock_guard lock(taskMutex_);
    gateOpen_ = true;
  }
  taskWake_.notify_all();
  bool done = false;
  {
    std::unique_lock lock(mutex_);
    done = loadsDone_.wait_for(lock, timeout, [this] { return loadsInFlight_ == 0; });
  }
  std::unique_lock lock(taskMutex_);
  // A task may still be running after the count has reached 0 or the time is up; waiting for it
  // means none is in progress when the gate closes.
  taskIdle_.wait(lock, [this] { return stopping_ || !running_; });
  gateOpen_ = false;
  return done;
}

DesktopAdNetwork::UnitStatus DesktopAdNetwork::Status(AdFormat format, const std::string& unitId) const {
  std::lock_guard lock(mutex_);
  const auto it = units_.find({format, unitId});
  if (it == units_.end()) return {};
  UnitStatus status = it->second.status;
  status.loading = it->second.state == UnitState::Loading;
  status.ready = it->second.state == UnitState::Ready && Now() < it->second.expiresAt;
  return status;
}

// ------------------------------------------------------------------ the SDK thread

void DesktopAdNetwork::Schedule(double at, std::function<void()> task) {
  {
    std::lock_guard lock(taskMutex_);
    // Once stopping_ is set no task is accepted, so the destructor's join cannot be followed by a
    // new thread.
    if (stopping_) return;
    tasks_.emplace(at, std::move(task));
    // The thread starts with the first task; the check is made under the lock, so there is only
    // ever one.
    if (!thread_.joinable()) thread_ = std::thread([this] { RunTasks(); });
  }
  taskWake_.notify_all();
}

// Must be called with taskMutex_ held. The queue is ordered by time, so its first entry tells
// whether anything is due.
bool DesktopAdNetwork::TaskDue() const { return !tasks_.empty() && tasks_.begin()->first <= Now(); }

void DesktopAdNetwork::RunTasks() {
  std::unique_lock lock(taskMutex_);
  while (true) {
    taskWake_.wait(lock, [this] { return stopping_ || ((alwaysOpen_ || gateOpen_) && TaskDue()); });
    if (stopping_) return;
    const auto first = tasks_.begin();
    // Taken out of the queue before unlocking, because the task itself may call Schedule. running_
    // stands for it meanwhile; without it OnFrame would see an empty queue and go on before the
    // task had finished.
    std::function<void()> task = std::move(first->second);
    tasks_.erase(first);
    running_ = true;
    lock.unlock();
    GuardedCall(task);
    lock.lock();
    running_ = false;
    taskIdle_.notify_all();
  }
}

// ------------------------------------------------------------------ full-screen ads (main thread)

void DesktopAdNetwork::ShowRewardedAd(const std::string& unitId) { ShowFullscreen(AdFormat::Rewarded, unitId); }
void DesktopAdNetwork::ShowInterstitial(const std::string& unitId) { ShowFullscreen(AdFormat::Interstitial, unitId); }

AdOverlay* DesktopAdNetwork::overlay() const { return overlay_.get(); }
AdDebugger* DesktopAdNetwork::debugger() const { return debugger_.get(); }

void DesktopAdNetwork::ShowFullscreen(AdFormat format, const std::string& unitId) {
  // Tested before the unit is touched, so a ready ad refused here stays ready for a later call.
  if (overlay_.get()) {
    Log::Warning("Ad network: " + Describe(format, unitId) + " not shown: another full-screen ad is up");
    PostDisplayFailed(format, unitId, AdErrorCode::kFullscreenAdAlreadyShowing);
    return;
  }
  AdNetworkSettings s;
  bool ready = false;
  {
    std::lock_guard lock(mutex_);
    const auto it = units_.find({format, unitId});
    ready = it != units_.end() && it->second.state == UnitState::Ready && Now() < it->second.expiresAt;
    if (ready) {
      Unit& unit = it->second;
      // The ad is used up under the same lock that found it ready, so it cannot be shown twice.
      // The new generation also cancels its pending Expire task; the next show needs a new load.
      unit.state = UnitState::Idle;
      ++unit.generation;
      ++unit.status.shows;
    }
    s = settings_;
  }
  if (!ready) {
    Log::Warning("Ad network: " + Describe(format, unitId) + " not shown: nothing is ready");
    PostDisplayFailed(format, unitId, AdErrorCode::kFullscreenAdNotReady);
    return;
  }

  const bool rewardedAd = format == AdFormat::Rewarded;
  AdOverlayOptions options;
  options.format = format;
  options.unitId = unitId;
  // The count goes up before use, so each show passes its own serial; banners pass 0.
  options.creative = AdCreative::For(unitId, ++shows_);
  options.videoSeconds = rewardedAd ? s.rewardVideoSeconds : 0.0f;
  options.closeAfterSeconds = rewardedAd ? s.rewardCloseAfterSeconds : s.interstitialCloseAfterSeconds;

  std::weak_ptr<int> alive = alive_;
  // Builds one overlay event: test alive, log the line if there is one, then emit. call is a plain
  // function pointer, so the lambdas passed in cannot capture and get the unit id as an argument.
  auto notify = [this, alive, format, unitId](void (*call)(const AdCallbacks&, const std::string&),
                                              std::string logLine) {
    return [this, alive, format, unitId, call, logLine = std::move(logLine)] {
      if (alive.expired()) return;
      if (!logLine.empty()) Log::Info(logLine);
      Emit(format, [&](const AdCallbacks& c) { call(c, unitId); });
    };
  };
  AdOverlayEvents events;
  events.shown = notify(
      [](const AdCallbacks& c, const std::string& id) {
        if (c.onDisplayed) c.onDisplayed(id);
      },
      "");
  events.clicked = notify(
      [](const AdCallbacks& c, const std::string& id) {
        if (c.onClicked) c.onClicked(id);
      },
      "Ad network: " + Describe(format, unitId) + " clicked");
  events.rewarded = notify(
      [](const AdCallbacks& c, const std::string& id) {
        if (c.onReceivedReward) c.onReceivedReward(id, AdReward{});
      },
      "Ad network: " + Describe(format, unitId) + " watched to the end; reward granted");
  // Closing needs more than a notification, since the game has to be resumed before subscribers
  // hear of it.
  events.closed = [this, alive, format, unitId] {
    if (!alive.expired()) OnOverlayClosed(format, unitId);
  };
  PauseGame();
  overlay_ = AdOverlay::Open(options, std::move(events));
  Log::Info("Ad network: showing " + Describe(format, unitId) + " (" + options.creative.brand + ")");
}

void DesktopAdNetwork::OnOverlayClosed(AdFormat format, const std::string& unitId) {
  const AdOverlay* shown = overlay_.get();
  // Read before overlay_ is cleared, as the overlay is the only record of the reward.
  const bool rewarded = shown && shown->rewardGranted();
  // The reference is cleared and the game resumed before onHidden goes out, so a subscriber may
  // show the next ad from that callback without being refused because one is already up.
  overlay_ = Ref<AdOverlay>();
  ResumeGame();
  Log::Info("Ad network: " + Describe(format, unitId) + " closed" +
            (format == AdFormat::Rewarded ? (rewarded ? " after the reward" : " early, without the reward") : ""));
  Emit(format, [&](const AdCallbacks& c) {
    if (c.onHidden) c.onHidden(unitId);
  });
}

void DesktopAdNetwork::PauseGame() {
  // A second pause would save the 0 set below as the time scale and leave the game frozen after
  // resuming.
  if (paused_) return;
  paused_ = true;
  savedTimeScale_ = runtime_.timeScale;
  runtime_.timeScale = 0.0f;
  if (Audio* audio = Audio::Current()) audio->SetPaused(true);
  CaptureInput();
}

void DesktopAdNetwork::ResumeGame() {
  if (!paused_) return;
  paused_ = false;
  runtime_.timeScale = savedTimeScale_;
  if (Audio* audio = Audio::Current()) audio->SetPaused(false);
  ReleaseInput();
}

void DesktopAdNetwork::CaptureInput() {
  // Counts holders, since the overlay and the debugger can be open together: input goes from 2 to
  // 1 without effect when one closes, and its release begins at 0.
  ++captures_;
  releasePending_ = false;
  runtime_.input().SetCaptured(true);
}

void DesktopAdNetwork::ReleaseInput() {
  // Only marks the release; OnFrame completes it once nothing is held. The test for > 0 keeps an
  // unmatched call from making the count negative.
  if (captures_ > 0 && --captures_ == 0) releasePending_ = true;
}

// ------------------------------------------------------------------ banner (main thread)

AdBanner* DesktopAdNetwork::banner(const std::string& unitId) const {
  const auto it = banners_.find(unitId);
  return it == banners_.end() ? nullptr : it->second.get();
}

void DesktopAdNetwork::CreateBanner(const std::string& unitId, BannerPosition position) {
  if (unitId.empty()) {
    Log::Warning("Ad network: a banner needs an ad unit id");
    return;
  }
  // A second call for the same unit keeps the existing strip and its position.
  if (banner(unitId)) return;
  AdBanner* strip =
      AdBanner::Create(unitId, position, [unitId] { Log::Info("Ad network: banner '" + unitId + "' clicked"); });
  banners_[unitId] = strip;
  if (!IsInitialized()) {
    Log::Warning("Ad network: banner '" + unitId + "' stays empty: the SDK is not initialised");
    return;
  }
  // The banner's ad loads like any other; the strip shows its background until then.
  std::weak_ptr<int> alive = alive_;
  // Decide runs on the SDK thread because it may block, while the strip is touched only in the
  // posted step. The strip is looked up again there by unit id, as it may be gone by then. Banner
  // loads are not counted in loadsInFlight_, so WaitForLoads does not wait for them.
  Schedule(Now(), [this, alive, unitId] {
    const Outcome outcome = Decide();
    Schedule(Now() + outcome.latencyMs / 1000.0, [this, alive, unitId, outcome] {
      MainThreadDispatcher::Post([this, alive, unitId, outcome] {
        if (alive.expired()) return;
        AdBanner* b = banner(unitId);
        if (!b) return;
        if (outcome.filled) {
          b->SetCreative(AdCreative::For(unitId, 0));
          Log::Info("Ad network: banner '" + unitId + "' filled");
        } else {
          Log::Info("Ad network: banner '" + unitId + "' failed with code " + std::to_string(outcome.errorCode));
        }
      });
    });
  });
}

void DesktopAdNetwork::SetBannerBackgroundColor(const std::string& unitId, Color colour) {
  if (AdBanner* b = banner(unitId)) b->SetBackground(colour);
}

void DesktopAdNetwork::ShowBanner(const std::string& unitId) {
  AdBanner* b = banner(unitId);
  if (!b) {
    Log::Warning("Ad network: ShowBanner('" + unitId + "') before CreateBanner");
    return;
  }
  b->Show();
}

void DesktopAdNetwork::HideBanner(const std::string& unitId) {
  if (AdBanner* b = banner(unitId)) b->Hide();
}

}  // namespace engine
