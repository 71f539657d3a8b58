#include <gtest/gtest.h>

#include "engine/base.h"

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace {

struct Priority {
    int policy = SCHED_OTHER;
    int nice = 0;
};

Priority ofThisThread() {
    const auto self = static_cast<pid_t>(gettid());
    errno = 0;
    return {sched_getscheduler(self) & ~SCHED_RESET_ON_FORK, getpriority(PRIO_PROCESS, static_cast<id_t>(self))};
}

// Each case runs on a thread of its own, which ends with it, so the test
// program's own threads keep their priority.
template <class Body>
void onAThreadOfItsOwn(Body body) {
    std::thread thread(body);
    thread.join();
}

TEST(ThreadPriority, TheGameThreadGoesRealTimeOrStaysAsItWas) {
    onAThreadOfItsOwn([] {
        const Priority before = ofThisThread();
        const bool raised = engine::raiseGameThreadPriority();
        const Priority after = ofThisThread();
        if (raised) {
            EXPECT_EQ(after.policy, SCHED_RR);
        } else {
            EXPECT_EQ(after.policy, before.policy);
            EXPECT_EQ(after.nice, before.nice);
        }
    });
}

TEST(ThreadPriority, ThreadsTheGameThreadStartsAreOrdinaryOnes) {
    onAThreadOfItsOwn([] {
        if (!engine::raiseGameThreadPriority()) GTEST_SKIP() << "this system allows no real-time thread";
        Priority started;
        std::thread([&started] { started = ofThisThread(); }).join();
        // A real-time game thread's decoding and writing must not take a
        // core from the frames: what it starts is scheduled as usual.
        EXPECT_EQ(started.policy, SCHED_OTHER);
    });
}

}  // namespace

#else

TEST(ThreadPriority, IsLeftToTheSystemWhereThreadsHaveNoPriorityOfTheirOwn) {
    EXPECT_FALSE(engine::raiseGameThreadPriority());
}

#endif
