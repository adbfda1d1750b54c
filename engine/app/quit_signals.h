// engine/app/quit_signals: SIGTERM and SIGINT end a run the way any quit does.
//
//   engine::QuitSignals signals;     installs the handlers; the previous ones come back when it goes
//   engine::QuitSignals::Received()  the signal that arrived (SIGTERM or SIGINT), 0 while none has
//   engine::SignalName(signal)       "SIGTERM", "SIGINT", ...
// The handler only records the signal (async-signal-safe). The frame loops look at it once per
// frame and end the run through the application-quit path (Engine::Quit: the quit notices, the
// save, then transfers cancelled), in a window and headless alike. The handler resets itself to
// the default, so a second signal while quitting ends the process at once. Made before SDL
// starts, so SDL leaves these two signals to us (it takes only signals that have no handler).
// One QuitSignals at a time; the recorded signal is the process's, like the signal itself.
#pragma once

#include <signal.h>

namespace engine {

class QuitSignals {
 public:
  QuitSignals();
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  static int Received();

 private:
  struct sigaction previousTerm_ {};
  struct sigaction previousInt_ {};
};

const char* SignalName(int signal);

}  // namespace engine
