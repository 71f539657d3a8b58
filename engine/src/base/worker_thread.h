// One background thread running jobs in the order they were posted. In a
// build without threads (see kHasThreads) the jobs run on the game thread
// instead, one per task of the game-thread queue, so what a job hands back
// still arrives on a later frame, exactly as from a real thread.
//
// A job has two halves. `work` runs on the worker and carries plain data
// only: no reference-counted object and no callback that holds one, whose
// counts only the game thread may change (debug builds stop at once when
// another thread does). `then` runs on the game thread once `work` is done,
// from the task queue; it may hold anything, for it never leaves the game
// thread: it waits in a table that only the game thread touches, and only
// the job's number travels to the worker and back.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace engine {

class WorkerThread {
public:
    WorkerThread();
    // Jobs not yet started are dropped; the running one finishes first.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Game thread only.
    void post(std::function<void()> work, std::function<void()> then = nullptr);
    // Blocks until every posted job's `work` has run and its `then` is in the
    // task queue; without threads it runs them now.
    void waitIdle();

    // Every worker starts each job this much later, as on a slow or loaded
    // machine (tests that show a result does not hang on the workers' speed).
    static void setJobDelay(std::chrono::microseconds delay) { jobDelay_ = delay.count(); }

private:
    static inline std::atomic<long long> jobDelay_{0};

    struct Waiting;
    struct Job {
        std::function<void()> work;
        uint64_t number = 0;
        std::weak_ptr<Waiting> waiting;
    };
    // The `then` halves waiting for their job, by number: game thread only.
    // Shared with the tasks that run them, so that a task outliving this
    // worker finds nothing to run.
    struct Waiting {
        std::unordered_map<uint64_t, std::function<void()>> then;
        uint64_t lastNumber = 0;
        void finish(uint64_t number);
    };

    void run();
    void runJobs();
    static void runOne(Job& job);

    std::shared_ptr<Waiting> waiting_ = std::make_shared<Waiting>();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;

    // Without threads: the jobs waiting for their turn on the game thread,
    // shared with the queued tasks for the same reason as `waiting_`.
    struct GameThreadJobs {
        std::deque<Job> jobs;
        bool runNext();
    };
    std::shared_ptr<GameThreadJobs> gameThreadJobs_;
};

}  // namespace engine
