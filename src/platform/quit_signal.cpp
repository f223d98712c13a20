#include "platform/quit_signal.h"

#include <signal.h>

#include <csignal>

namespace bistrova::quit_signal {
namespace {

volatile std::sig_atomic_t g_received = 0;

void OnSignal(int) { g_received = 1; }

}  // namespace

void Install() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // One-shot: if the save itself hangs, the next Ctrl-C still gets the player out.
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool Received() { return g_received != 0; }

void ResetForTesting() { g_received = 0; }

}  // namespace bistrova::quit_signal
