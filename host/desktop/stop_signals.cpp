/*
 * Keeps the last SIGINT or SIGTERM in a flag for the host to poll; the handler only stores a
 * number, as little else is allowed inside one.
 */
#include "stop_signals.h"

#include <SDL.h>

#include <csignal>
#include <initializer_list>

namespace host {
namespace {

volatile std::sig_atomic_t caught = 0;

void remember(int signal) { caught = signal; }

}  // namespace

void catchStopSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = remember;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

int caughtStopSignal() { return caught; }

}  // namespace host
