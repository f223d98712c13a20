#pragma once
// SIGINT and SIGTERM end the game the orderly way: the handler only raises a flag, and the
// main loop, seeing it, runs the quit step (the save) and stops. A second signal while
// that is under way ends the process at once.
namespace bistrova::quit_signal {

// Installs the handlers for SIGINT and SIGTERM (idempotent).
void Install();
// A quit signal has arrived since Install.
bool Received();
// Test hook: forget an earlier signal.
void ResetForTesting();

}  // namespace bistrova::quit_signal
