/*
 * Builds all engine facilities around one Runtime, drives its frames and takes everything down
 * again. Most facilities receive the runtime by reference, so it is created before them and
 * destroyed after them. Both run loops share the stop test RunIsOver and end in Quit; they differ
 * in timing, the windowed one waiting on a pacer and the headless one stepping at once unless
 * workers are busy.
 */
#include "engine/composite/engine.h"

#include <filesystem>

#include "engine/ads/desktop_ad_network.h"
#include "engine/app/app_info.h"
#include "engine/app/quit_signals.h"
#include "engine/audio/audio.h"
#include "engine/log/log.h"
#include "engine/net/http_client.h"
#include "engine/render/platform.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/store/player_prefs.h"
#include "engine/threads/main_thread_dispatcher.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"

namespace engine {

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
  // Before SDL starts, so SDL leaves SIGTERM and SIGINT to the frame loop.
  if (options_.quitOnSignals) signals_ = std::make_unique<QuitSignals>();
  RuntimeOptions ro;
  ro.headless = options_.headless;
  ro.seed = options_.seed;
  ro.screenWidth = options_.width;
  ro.screenHeight = options_.height;
  runtime_ = std::make_unique<Runtime>(ro);

  // Must precede persistentDataPath(), since the log file and the preference store are both placed
  // under the path it returns.
  if (!options_.dataDir.empty()) AppInfo::SetDataDir(options_.dataDir);
  const std::filesystem::path data = AppInfo::persistentDataPath();
  if (options_.logToFile) Log::SetFile((data / "kestrel.log").string());
  if (!options_.assetsDir.empty()) Resources::SetRoot(options_.assetsDir);

  prefs_ = std::make_unique<PrefStore>((data / "prefs.sqlite").string());
  prefs_->Attach(*runtime_);
  dispatcher_ = std::make_unique<MainThreadDispatcher>(*runtime_);
  workers_ = std::make_unique<WorkerPool>(options_.workerThreads);
  tweens_ = std::make_unique<TweenManager>(*runtime_);

  RendererOptions render;
  render.headless = options_.headless;
  render.width = options_.width;
  render.height = options_.height;
  render.title = options_.title;
  render.drawEveryFrame = options_.drawEveryFrame;
  renderer_ = std::make_unique<Renderer>(*runtime_, render);
  // Headless runs have no Platform, so platform_ stays null. It is handed a raw renderer pointer,
  // which is why the renderer is built first.
  if (!options_.headless) platform_ = std::make_unique<Platform>(*runtime_, renderer_.get());
  events_ = std::make_unique<EventSystem>(*runtime_);

  AudioOptions audio;
  // Either option is enough: a headless run opens no sound device even when silent is false.
  audio.silent = options_.headless || options_.silent;
  audio_ = std::make_unique<Audio>(*runtime_, audio);
  ads_ = std::make_unique<DesktopAdNetwork>(*runtime_);
}

Engine::~Engine() {
  // Objects go first (their OnDestroy may still play, tween or store), then the facilities,
  // which unhook themselves from the runtime, then the runtime.
  runtime_->DestroyAllObjects();
  ads_.reset();
  audio_.reset();
  events_.reset();
  platform_.reset();
  renderer_.reset();
  tweens_.reset();
  workers_.reset();
  dispatcher_.reset();
  prefs_.reset();
  runtime_.reset();
  // The workers are gone: a later engine in this process may send again.
  HttpClient::Resume();
  Log::SetFile("");
  signals_.reset();
}

void Engine::Quit() {
  runtime_->NotifyQuit();
  prefs_->CommitAtExit();
  HttpClient::CancelAll();
}

bool Engine::SignalledToQuit() {
  const int signal = QuitSignals::Received();
  // Received() is a static query, so an engine built without quitOnSignals ignores its answer.
  if (signal == 0 || !signals_) return false;
  Log::Info(std::string("Quit: ") + SignalName(signal) + " received");
  return true;
}

bool Engine::RunIsOver(int frames, int maxFrames, double maxSeconds) {
  // With maxFrames 3, the frames counted 0, 1 and 2 run and the test ends the loop at 3. The small
  // tolerance absorbs rounding: ten steps of 0.1 add up to just under 1.0, and without it a 1
  // second run would take an extra frame.
  return runtime_->quitRequested() || SignalledToQuit() || (maxFrames > 0 && frames >= maxFrames) ||
         (maxSeconds > 0 && runtime_->unscaledTime >= maxSeconds - 1e-9);
}

void Engine::RunWindowed(int maxFrames, double maxSeconds) {
  int frames = 0;
  // The first frame runs at once, with the nominal frame time; each later one waits for its turn.
  FramePacer pacer;
  float dt = runtime_->frameDelta();
  while (!RunIsOver(frames, maxFrames, maxSeconds)) {
    ++frames;
    runtime_->Step(dt);
    // Tested again before the wait, so the last frame is not followed by an idle one. Leaving the
    // loop directly also keeps the quit signal from being logged twice.
    if (RunIsOver(frames, maxFrames, maxSeconds)) break;
    // The value returned by the pacer becomes the next frame's time step. The target rate is read
    // every frame, so a change applies from the next wait.
    dt = pacer.Wait(Application::targetFrameRate());
  }
  Quit();
}

void Engine::RunHeadless(int maxFrames, double maxSeconds) {
  for (int frames = 0; !RunIsOver(frames, maxFrames, maxSeconds); ++frames) StepHeadless();
  Quit();
}

void Engine::StepHeadless() {
  // The deadline counts from the start of the previous frame: if that was at 5.0 ms and took 0.2
  // ms, this one starts at 6.0 ms, or sooner once the workers are idle.
  if (workers_->busy()) workers_->WaitIdleUntil(lastHeadlessFrame_ + kInFlightFramePace);
  // Taken after the wait and before the step, so the frame's own duration counts towards the next
  // interval.
  lastHeadlessFrame_ = std::chrono::steady_clock::now();
  runtime_->Step();
}

}  // namespace engine
