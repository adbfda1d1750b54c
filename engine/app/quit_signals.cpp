#include "engine/app/quit_signals.h"

#include <csignal>

namespace engine {
namespace {

// Written by the signal handler, read by the frame loop: the one kind of global a handler can use.
volatile std::sig_atomic_t g_received = 0;

void OnQuitSignal(int signal) { g_received = signal; }

void Install(int signal, struct sigaction& previous) {
  struct sigaction action {};
  action.sa_handler = &OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // Restarted system calls keep the workers' blocking calls going; the handler fires once.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(signal, &action, &previous);
}

}  // namespace

QuitSignals::QuitSignals() {
  g_received = 0;
  Install(SIGTERM, previousTerm_);
  Install(SIGINT, previousInt_);
}

QuitSignals::~QuitSignals() {
  sigaction(SIGTERM, &previousTerm_, nullptr);
  sigaction(SIGINT, &previousInt_, nullptr);
}

int QuitSignals::Received() { return g_received; }

const char* SignalName(int signal) {
  switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    case SIGQUIT: return "SIGQUIT";
    default: return "a signal";
  }
}

}  // namespace engine
