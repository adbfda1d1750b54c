/*
 * Feeds window, mouse, keyboard and text events from SDL to the runtime, input and renderer, and
 * paces frames. The constructor registers a hook in the input phase, which drains the whole SDL
 * queue each time it runs. Pointer and key events are queued on the input object, while window
 * changes call the runtime or renderer directly. Frame pacing is independent of this and shares no
 * state with it.
 */
#include "engine/render/platform.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <thread>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

Key KeyFromSdl(SDL_Keycode k) {
  switch (k) {
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Return;
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_F11: return Key::F11;
    default: break;
  }
  // SDL's letter keycodes are consecutive, so Key::A onwards must be too: SDLK_c becomes Key::A +
  // 2.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  return Key::None;
}

}  // namespace

Platform::Platform(Runtime& runtime, Renderer* renderer) : runtime_(runtime), renderer_(renderer) {
  // Decided once, here: without a renderer, a window or SDL's event subsystem at this moment, Pump
  // does nothing for the object's whole life.
  eventsReady_ = renderer_ && renderer_->windowId() != 0 && SDL_WasInit(SDL_INIT_EVENTS) != 0;
  hook_ = runtime_.AddHook(Phase::Input, [this] { Pump(); }, -100);
}

// The hook captures this, so it must not outlive the object.
Platform::~Platform() { runtime_.RemoveHook(hook_); }

void Platform::Pump() {
  if (!eventsReady_) return;
  Renderer::Viewport vp = renderer_->viewport();
  // Window pixels -> game screen pixels with the origin at the bottom left.
  auto toScreen = [&](int x, int y) {
    // With vp.y = 50 and vp.h = 600, window y 50 maps to 600 and y 650 to 0. Points in the
    // letterbox bars are not clamped, so they fall outside the viewport's range.
    return Vec2{static_cast<float>(x - vp.x), static_cast<float>(vp.h - (y - vp.y))};
  };
  Input& input = runtime_.input();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        Application::Quit();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID != renderer_->windowId()) break;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: runtime_.NotifyFocus(true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: runtime_.NotifyFocus(false); break;
          case SDL_WINDOWEVENT_MINIMIZED:
            // The flag pairs the notifications: repeated minimise events pause once, and a shown
            // or maximised event with no minimise before it does not resume.
            if (!minimised_) runtime_.NotifyPause(true);
            minimised_ = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            if (minimised_) runtime_.NotifyPause(false);
            minimised_ = false;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            renderer_->Resize(e.window.data1, e.window.data2);
            // Mouse events later in this same loop must be mapped with the new viewport.
            vp = renderer_->viewport();
            break;
          case SDL_WINDOWEVENT_EXPOSED: renderer_->Expose(); break;
          case SDL_WINDOWEVENT_CLOSE: Application::Quit(); break;
          default: break;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
        renderer_->Invalidate(false);
        break;
      case SDL_RENDER_DEVICE_RESET:
        renderer_->Invalidate(true);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          Vec2 p = toScreen(e.button.x, e.button.y);
          input.QueuePointer(PointerAction::Down, p.x, p.y);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
          Vec2 p = toScreen(e.button.x, e.button.y);
          input.QueuePointer(PointerAction::Up, p.x, p.y);
        }
        break;
      case SDL_MOUSEMOTION: {
        Vec2 p = toScreen(e.motion.x, e.motion.y);
        input.QueuePointer(PointerAction::Move, p.x, p.y);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Auto-repeat of a held key is dropped, so holding F11 toggles once.
        if (e.key.repeat == 0) {
          Key k = KeyFromSdl(e.key.keysym.sym);
          if (k != Key::None) input.QueueKey(k, e.type == SDL_KEYDOWN);
          // F11 switches the window between a window and the whole screen (the game stays letterboxed).
          if (k == Key::F11 && e.type == SDL_KEYDOWN) ToggleFullscreen();
        }
        break;
      case SDL_TEXTINPUT:
        input.QueueText(e.text.text);
        break;
      default:
        break;
    }
  }
}

void Platform::ToggleFullscreen() {
  // Needs a non-null renderer_; Pump gets here only when eventsReady_ has established that.
  SDL_Window* window = SDL_GetWindowFromID(renderer_->windowId());
  if (!window) return;
  // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so either kind of full
  // screen counts and is switched back to a window.
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    Log::Warning(std::string("Fullscreen could not be switched: ") + SDL_GetError());
}

// next_ copies last_, which relies on last_ being declared first in the class.
FramePacer::FramePacer() : last_(std::chrono::steady_clock::now()), next_(last_) {}

float FramePacer::Wait(int targetFps) {
  using clock = std::chrono::steady_clock;
  auto now = clock::now();
  if (targetFps > 0) {
    auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / targetFps));
    // The deadline advances from the previous deadline, not from now, so oversleeping doesn't
    // accumulate: at 50 fps, waking 3 ms late leaves 17 ms until the next one.
    next_ += period;
    // Far behind (a stall): start counting again from now instead of rushing frames.
    if (next_ < now - period) next_ = now;
    if (next_ > now) std::this_thread::sleep_until(next_);
    // Read again after sleeping, so that the returned time includes the sleep.
    now = clock::now();
  }
  float dt = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  // last_ has already moved to now, so time above the cap is dropped, not carried over: a 2 s
  // stall returns 0.25 and the next call starts afresh.
  return std::clamp(dt, 0.0f, 0.25f);
}

}  // namespace engine
