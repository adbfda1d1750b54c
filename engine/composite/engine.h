// engine/composite: the whole engine for one run, composed in the order the frame needs.
//
//   engine::Engine engine({.headless = true, .dataDir = dir, .seed = 7});
//   engine.runtime().Step()  / RunFrames(n) / RunSeconds(s)
//   engine.renderer()        drawing, PNG capture
//   engine.prefs()           the preference store (<data folder>/prefs.sqlite)
//   engine.ads()             the ad mediation SDK: the desktop ad network
//
// Construction: quit signals → runtime → log file → data folder and preference store →
// main-thread dispatcher and worker pool → tweens → renderer, platform events, UI event system →
// audio → ad network.
// Destruction runs in reverse after the objects are gone, so components may still use every
// facility in OnDestroy.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/screen_size.h"

namespace engine {

class PrefStore;
class MainThreadDispatcher;
class WorkerPool;
class TweenManager;
class Renderer;
class Platform;
class EventSystem;
class Audio;
class DesktopAdNetwork;
class QuitSignals;

struct EngineOptions {
  bool headless = true;
  int width = kDefaultScreenWidth;    // window or offscreen size in pixels
  int height = kDefaultScreenHeight;
  std::string dataDir;         // "" = $XDG_DATA_HOME/kestrel
  std::string assetsDir;       // "" = the packaged assets
  std::uint64_t seed = 0;      // 0 = from the clock
  bool silent = false;         // no sound even in a window
  bool logToFile = true;       // <data folder>/kestrel.log
  std::string title = "Kestrel";
  int workerThreads = 4;
  bool drawEveryFrame = false; // headless: draw every frame, not only those that are read
  bool quitOnSignals = false;  // SIGTERM and SIGINT end RunWindowed / RunHeadless (quit_signals.h)
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Runtime& runtime() { return *runtime_; }
  Renderer& renderer() { return *renderer_; }
  PrefStore& prefs() { return *prefs_; }
  Audio& audio() { return *audio_; }
  DesktopAdNetwork& ads() { return *ads_; }
  TweenManager& tweens() { return *tweens_; }
  const EngineOptions& options() const { return options_; }

  // Window loop: frames paced to the target frame rate until quit, maxFrames or maxSeconds
  // (<= 0: no limit); then the quit notices. maxSeconds counts unscaled time, as the input
  // script does: a run paused at time scale 0 (a full-screen ad) still ends.
  void RunWindowed(int maxFrames = 0, double maxSeconds = 0.0);
  // Headless loop: fixed frame time until quit, maxFrames or maxSeconds (<= 0: no limit), frames
  // as fast as they run except while work is in flight on the workers (StepHeadless).
  void RunHeadless(int maxFrames, double maxSeconds);
  // One headless frame. While work is queued or running on the workers (a transfer), it starts
  // no sooner than kInFlightFramePace after the previous one or when that work ends: headless
  // frames run thousands of times faster than their game time, and an answer must come back
  // within about the game time it would take in a window, not after hundreds of frames.
  void StepHeadless();
  static constexpr std::chrono::microseconds kInFlightFramePace{1000};
  // Application quit: OnApplicationQuit for every component, then the store commits (saying
  // plainly when this run's changes cannot be saved), then transfers in flight are cancelled
  // (HttpClient::CancelAll), so the process ends without waiting for the network.
  void Quit();

 private:
  // True (with a log line) once a quit signal has arrived.
  bool SignalledToQuit();
  // The stop test of both run loops: quit asked for or signalled, maxFrames frames run, or
  // maxSeconds of unscaled time reached (limits <= 0: none).
  bool RunIsOver(int frames, int maxFrames, double maxSeconds);

  EngineOptions options_;
  std::unique_ptr<QuitSignals> signals_;
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<MainThreadDispatcher> dispatcher_;
  std::unique_ptr<WorkerPool> workers_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<EventSystem> events_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<DesktopAdNetwork> ads_;
  std::chrono::steady_clock::time_point lastHeadlessFrame_;
};

}  // namespace engine
