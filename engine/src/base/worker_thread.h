// One background thread running jobs in the order they were posted. In a
// build without threads (see kHasThreads) the jobs run on the game thread
// instead, one per task of the game-thread queue, so what a job posts back
// still arrives on a later frame, exactly as from a real thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

class WorkerThread {
public:
    WorkerThread();
    // Jobs not yet started are dropped; the running one finishes first.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    void post(std::function<void()> job);
    // Blocks until every posted job has run; without threads it runs them now.
    void waitIdle();

    // Every worker starts each job this much later, as on a slow or loaded
    // machine (tests that show a result does not hang on the workers' speed).
    static void setJobDelay(std::chrono::microseconds delay) { jobDelay_ = delay.count(); }

private:
    static inline std::atomic<long long> jobDelay_{0};

    void run();
    void runJobs();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;

    // Without threads: the jobs waiting for their turn on the game thread,
    // shared with the queued tasks so that a task outliving this worker
    // finds nothing to run.
    struct GameThreadJobs {
        std::deque<std::function<void()>> jobs;
        bool runNext();
    };
    std::shared_ptr<GameThreadJobs> gameThreadJobs_;
};

}  // namespace engine
