// SIGINT and SIGTERM for headless runs: SDL would turn them into a quit event
// that nothing reads there, so the host catches them itself and the run ends
// at the next frame boundary.
#pragma once

namespace host {

// Installs the handlers; call before SDL starts, which then keeps its own off.
void catchStopSignals();
// The stop signal caught, or 0.
int caughtStopSignal();

}  // namespace host
