#include "base/thread_priority.h"

#include <cerrno>
#include <cstring>
#include <string>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "engine/base.h"

namespace engine {

#if defined(__linux__)

namespace {

// Nice steps between the game thread and the work it hands off.
constexpr int kBelowTheGameThread = 10;

}  // namespace

// Linux gives each thread a nice value of its own, which PRIO_PROCESS with
// the thread's id reads and sets.
void lowerBelowTheGameThread() {
    const auto self = static_cast<id_t>(gettid());
    setpriority(PRIO_PROCESS, self, getpriority(PRIO_PROCESS, self) + kBelowTheGameThread);
}

// The lowest real-time priority, round robin: a frame then never waits for
// the machine's other work, which gets the core back as soon as the frame is
// drawn. A higher nice value does not do it: the fair scheduler still hands
// each busy program its slice of a few milliseconds in the middle of a frame.
// Threads it starts begin as ordinary ones (reset on fork).
bool raiseGameThreadPriority() {
    sched_param lowest{};
    lowest.sched_priority = sched_get_priority_min(SCHED_RR);
    if (sched_setscheduler(static_cast<pid_t>(gettid()), SCHED_RR | SCHED_RESET_ON_FORK, &lowest) != 0) {
        logDebug("thread", std::string("the game thread keeps its priority: ") + std::strerror(errno));
        return false;
    }
    logDebug("thread", "the game thread runs at real-time priority " + std::to_string(lowest.sched_priority));
    return true;
}

#else

void lowerBelowTheGameThread() {}
bool raiseGameThreadPriority() { return false; }

#endif

}  // namespace engine
