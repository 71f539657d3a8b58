// Timing stress for the engine's threads, on when the environment variable
// ZEVRALI_STRESS_SEED holds a number (the seed of its random delays): each
// worker job waits a random moment before it starts and before it hands its
// result back, and a reference count changed off the game thread waits
// between reading the count and writing it. A fault that depends on the
// order of two threads then shows in a few runs instead of one in hundreds.
#pragma once

namespace engine::stress {

bool enabled();
// Up to 2 ms when the stress is on; nothing otherwise.
void pauseWorker();
// Up to 0.2 ms when the stress is on; nothing otherwise.
void pauseCountUpdate();

}  // namespace engine::stress
