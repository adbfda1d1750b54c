// engine/composite: the whole engine for one run, composed in the order the frame needs.
//
//   engine::Engine engine({.headless = true, .dataDir = dir, .seed = 7});
//   engine.runtime().Step()  / RunFrames(n) / RunSeconds(s)
//   engine.renderer()        drawing, PNG capture
//   engine.prefs()           the preference store (<data folder>/prefs.sqlite)
//
// Construction: quit signals → runtime → log file → data folder and preference store → main-thread
// dispatcher and worker pool → tweens → renderer, platform events, UI event system → audio.
// Destruction runs in reverse after the objects are gone, so components may still use every
// facility in OnDestroy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/runtime.h"

namespace engine {

class PrefStore;
class MainThreadDispatcher;
class WorkerPool;
class TweenManager;
class Renderer;
class Platform;
class EventSystem;
class Audio;
class QuitSignals;

struct EngineOptions {
  bool headless = true;
  int width = 450;             // window or offscreen size in pixels
  int height = 800;
  std::string dataDir;         // "" = $XDG_DATA_HOME/kestrel
  std::string assetsDir;       // "" = the packaged assets
  std::uint64_t seed = 0;      // 0 = from the clock
  bool silent = false;         // no sound even in a window
  bool logToFile = true;       // <data folder>/kestrel.log
  std::string title = "Kestrel";
  int workerThreads = 4;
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
  TweenManager& tweens() { return *tweens_; }
  const EngineOptions& options() const { return options_; }

  // Window loop: frames paced to the target frame rate until quit, maxFrames or maxSeconds
  // (<= 0: no limit); then the quit notices.
  void RunWindowed(int maxFrames = 0, double maxSeconds = 0.0);
  // Headless loop: fixed frame time until quit, maxFrames or maxSeconds (<= 0: no limit).
  void RunHeadless(int maxFrames, double maxSeconds);
  // Application quit: OnApplicationQuit for every component, then the store commits (saying
  // plainly when this run's changes cannot be saved), then transfers in flight are cancelled
  // (HttpClient::CancelAll), so the process ends without waiting for the network.
  void Quit();

 private:
  // True (with a log line) once a quit signal has arrived.
  bool SignalledToQuit();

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
};

}  // namespace engine
