// engine/render/platform: the SDL event pump (a Phase::Input hook) and frame pacing.
//
//   engine::Platform platform(runtime, &renderer);   // renderer may be nullptr (no window)
//     mouse -> Input::QueuePointer (game screen pixels, bottom-left origin), keys -> QueueKey,
//     window close -> Application::Quit, focus gained/lost -> Runtime::NotifyFocus,
//     minimise / restore -> Runtime::NotifyPause(true / false), resize -> Renderer::Resize and
//     Runtime::SetScreenSize, exposed -> Renderer::Expose, render targets or device lost ->
//     Renderer::Invalidate, F11 -> ToggleFullscreen() (the key is queued too)
//   engine::FramePacer pacer;  float dt = pacer.Wait(Application::targetFrameRate());
//     sleeps so frames are at most targetFps per second (no cap when <= 0) and returns the
//     real time since the previous Wait, seconds (capped at 0.25)
#pragma once

#include <chrono>

namespace engine {

class Runtime;
class Renderer;

class Platform {
 public:
  Platform(Runtime& runtime, Renderer* renderer);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  void Pump();  // handles pending SDL events (the Input hook calls it)
  void ToggleFullscreen();  // the window fills the screen, or becomes a window again

 private:
  Runtime& runtime_;
  Renderer* renderer_ = nullptr;
  int hook_ = 0;
  bool eventsReady_ = false;
  bool minimised_ = false;
};

class FramePacer {
 public:
  FramePacer();
  float Wait(int targetFps);

 private:
  std::chrono::steady_clock::time_point last_;
  std::chrono::steady_clock::time_point next_;
};

}  // namespace engine
