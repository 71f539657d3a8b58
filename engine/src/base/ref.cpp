/*
 * Maps rectangles through affine transforms, and looks after object lifetimes and the tasks handed
 * to the game thread. release() deletes an object when its count reaches zero, while autorelease()
 * puts it in a pool whose drain() releases it later. With kChecksCountThread set, a count changed
 * off the game thread ends the program. Other threads hand over work through TaskQueue: post()
 * stores a task under a mutex, and runPending() runs the stored ones on its caller's thread.
 */
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <thread>
#include <typeinfo>

#include "base/stress.h"
#include "engine/base.h"

namespace engine {

Rect Affine::applyToRect(const Rect& r) const {
    Vec2 corners[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                       apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    // A rotation or flip can make any corner the extreme, so all four are compared: corners
    // landing at x 3, -1, 5 and 1 give minX -1 and width 6.
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

namespace {

std::atomic<std::thread::id> gameThread;

bool onGameThread() {
    const std::thread::id self = std::this_thread::get_id();
    std::thread::id bound = gameThread.load(std::memory_order_relaxed);
    if (bound == self) return true;
    // An empty id means no thread is bound yet, and the first caller claims the role. A failed
    // exchange loads the winner's id into `bound`, so the loser gets false.
    return bound == std::thread::id() && (gameThread.compare_exchange_strong(bound, self) || bound == self);
}

std::string typeName(const Ref& object) {
    const char* mangled = typeid(object).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? plain.get() : mangled;
}

[[noreturn]] void offGameThread(const Ref& object, const char* what) {
    std::fprintf(stderr, "%s of %s %p off the game thread: reference counts change on the game thread only\n",
                 what, typeName(object).c_str(), static_cast<const void*>(&object));
    std::fflush(stderr);
    std::abort();
}

}  // namespace

void Ref::changeCountChecked(int change) {
    const bool game = onGameThread();
    // Read and written in two steps, as ++ and -- do, with room between them
    // under the stress, so that a race with the game thread shows.
    const int count = refCount_;
    if (!game) stress::pauseCountUpdate();
    refCount_ = count + change;
    if (!game) offGameThread(*this, change > 0 ? "retain" : "release");
}

void Ref::release() {
    if constexpr (kChecksCountThread) {
        changeCountChecked(-1);
        if (refCount_ == 0) delete this;
    } else {
        if (--refCount_ == 0) delete this;
    }
}

Ref* Ref::autorelease() {
    if constexpr (kChecksCountThread)
        if (!onGameThread()) offGameThread(*this, "autorelease");
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    std::vector<Ref*> draining;
    // Swapped out first, so that a destructor run by these releases can add to objects_ without
    // disturbing the loop; such additions wait for the next drain.
    draining.swap(objects_);
    for (Ref* obj : draining) obj->release();
}

TaskQueue& TaskQueue::instance() {
    // Never destroyed: tasks still waiting at exit hold game objects whose
    // destructors use other engine singletons, which may be gone by then.
    static TaskQueue* queue = new TaskQueue;
    return *queue;
}

void TaskQueue::post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

int TaskQueue::runPending() {
    ++rounds_;
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        // The lock covers only the swap: a task may post again without deadlock, and what it posts
        // runs in the next call.
        ready.swap(tasks_);
    }
    for (auto& task : ready) task();
    return static_cast<int>(ready.size());
}

bool TaskQueue::empty() const {
    std::lock_guard lock(mutex_);
    return tasks_.empty();
}

}  // namespace engine
