// Thread priorities: the game thread before the machine's other work, the
// engine's background threads after the game thread.
#pragma once

namespace engine {

// The calling background thread (decoding, encoding, writing) steps below
// the thread that started it, so that on a busy core a frame never waits
// behind its job. Lowering needs no privilege.
void lowerBelowTheGameThread();

}  // namespace engine
