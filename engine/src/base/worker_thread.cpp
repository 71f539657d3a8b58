#include "base/worker_thread.h"

#include <vector>

#include <SDL.h>

#include "base/stress.h"
#include "base/thread_priority.h"
#include "engine/base.h"

namespace engine {

WorkerThread::WorkerThread() {
    if constexpr (kHasThreads)
        thread_ = std::thread([this] { run(); });
    else
        gameThreadJobs_ = std::make_shared<GameThreadJobs>();
}

WorkerThread::~WorkerThread() {
    // The `then` halves still waiting are kept, never destroyed, as the task
    // queue keeps its tasks: workers end at exit, and what those halves hold
    // (a screen waiting for its pictures) uses engine objects that may be
    // gone by then when it is destroyed.
    static auto* kept = new std::vector<std::shared_ptr<Waiting>>;
    kept->push_back(std::move(waiting_));
    if (gameThreadJobs_) {
        gameThreadJobs_->jobs.clear();
        return;
    }
    std::deque<Job> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(jobs_);
    }
    wake_.notify_all();
    thread_.join();
}

void WorkerThread::post(std::function<void()> work, std::function<void()> then) {
    Job job{std::move(work), ++waiting_->lastNumber, waiting_};
    if (then) waiting_->then.emplace(job.number, std::move(then));
    if (gameThreadJobs_) {
        gameThreadJobs_->jobs.push_back(std::move(job));
        TaskQueue::instance().post([jobs = std::weak_ptr<GameThreadJobs>(gameThreadJobs_)] {
            if (auto alive = jobs.lock()) alive->runNext();
        });
        return;
    }
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerThread::waitIdle() {
    if (gameThreadJobs_) {
        while (gameThreadJobs_->runNext()) {
        }
        return;
    }
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void WorkerThread::Waiting::finish(uint64_t number) {
    auto found = then.find(number);
    if (found == then.end()) return;
    std::function<void()> next = std::move(found->second);
    then.erase(found);
    next();
}

// The work is dropped before its result is announced, so that nothing the
// job held is released on this thread after the game thread took over.
void WorkerThread::runOne(Job& job) {
    stress::pauseWorker();
    job.work();
    job.work = nullptr;
    stress::pauseWorker();
    TaskQueue::instance().post([number = job.number, waiting = std::move(job.waiting)] {
        if (auto alive = waiting.lock()) alive->finish(number);
    });
}

bool WorkerThread::GameThreadJobs::runNext() {
    if (jobs.empty()) return false;
    Job job = std::move(jobs.front());
    jobs.pop_front();
    runOne(job);
    return true;
}

void WorkerThread::run() {
    lowerBelowTheGameThread();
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
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        if (long long delay = jobDelay_) std::this_thread::sleep_for(std::chrono::microseconds(delay));
        runOne(job);
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

}  // namespace engine
