/*
 * Runs posted jobs one by one, in order, on a thread of its own. One mutex guards the queue and
 * both flags, and is not held while a job runs.
 */
#include "files/worker_thread.h"

#include <SDL.h>

namespace engine {

// The thread uses the other members at once, so `thread_` must be declared after them.
WorkerThread::WorkerThread() : thread_([this] { run(); }) {}

WorkerThread::~WorkerThread() {
    // Jobs not yet started are dropped, and destroyed outside the lock; a running one is waited
    // for.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(jobs_);
    }
    wake_.notify_all();
    thread_.join();
}

void WorkerThread::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerThread::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void WorkerThread::run() {
    runJobs();
    // SDL keeps per-thread data (its error text) that it frees only for
    // threads it created itself.
    SDL_TLSCleanup();
}

void WorkerThread::runJobs() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) break;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        job();
        // Frees what the job captured while still busy and unlocked, so waitIdle returns only
        // after that.
        job = nullptr;
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

}  // namespace engine
