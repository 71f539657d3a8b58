// Core building blocks shared by every engine module: reference counting with
// an auto-release pool, a queue of tasks that worker threads hand back to the
// game thread, logging, and the small geometry types.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// ---------------------------------------------------------------- geometry

struct Vec2 {
    float x = 0;
    float y = 0;
    Vec2() = default;
    Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vec2&) const = default;
};

struct Size {
    float width = 0;
    float height = 0;
    Size() = default;
    Size(float w, float h) : width(w), height(h) {}
    bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;
    Rect() = default;
    Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float minX() const { return origin.x; }
    float maxX() const { return origin.x + size.width; }
    float minY() const { return origin.y; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width / 2; }
    float midY() const { return origin.y + size.height / 2; }
    // Edges count as inside.
    bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Rectangles that only touch along an edge count as intersecting.
    bool intersectsRect(const Rect& r) const {
        return !(maxX() < r.minX() || r.maxX() < minX() || maxY() < r.minY() || r.maxY() < minY());
    }
    bool operator==(const Rect&) const = default;
};

struct Color {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    bool operator==(const Color&) const = default;
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this ∘ o: applies o first, then this.
    Affine concat(const Affine& o) const {
        return {a * o.a + c * o.b,           b * o.a + d * o.b,           a * o.c + c * o.d,
                b * o.c + d * o.d,           a * o.tx + c * o.ty + tx,    b * o.tx + d * o.ty + ty};
    }
    Affine inverse() const {
        float det = a * d - b * c;
        if (det == 0) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Axis-aligned box around the transformed rectangle.
    Rect applyToRect(const Rect& r) const;
};

// ---------------------------------------------------------------- ref counting

// Whether this build checks that every reference count changes on the game
// thread (debug and sanitizer builds).
#ifdef NDEBUG
inline constexpr bool kChecksCountThread = false;
#else
inline constexpr bool kChecksCountThread = true;
#endif

// Intrusively reference-counted object. A new object starts with one
// reference; autorelease() hands that reference to the pool, which drops it
// after the current frame unless someone retained the object meanwhile.
// The count is a plain number that only the game thread changes: a worker
// must never hold, copy or drop a reference (see WorkerThread). Builds that
// check it stop with a message naming the object when another thread does.
// The game thread is the first thread that changes a count.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() {
        if constexpr (kChecksCountThread)
            changeCountChecked(+1);
        else
            ++refCount_;
    }
    void release();
    Ref* autorelease();
    int referenceCount() const { return refCount_; }

private:
    void changeCountChecked(int change);
    int refCount_ = 1;
};

// Owning smart pointer over Ref objects: retains on copy, releases on reset.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}  // NOLINT
    ~RefPtr() { reset(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }
    void reset() { if (auto* p = std::exchange(p_, nullptr)) p->release(); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const T* o) const { return p_ == o; }

private:
    T* p_ = nullptr;
};

// Allocates T, hands it to the auto-release pool and returns it: the usual
// way engine objects are created.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* obj = new T(std::forward<Args>(args)...);
    obj->autorelease();
    return obj;
}

class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* obj) { objects_.push_back(obj); }
    // Releases every object handed over since the last drain. Objects
    // autoreleased while draining are kept for the next drain.
    void drain();
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// ---------------------------------------------------------------- game-thread tasks

// Whether this build can start threads. A WebAssembly build made without the
// browser's threads (which need a cross-origin isolated page) cannot: there
// the engine's background jobs run on the game thread, through the task queue.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

// Worker threads post closures here; the director runs them on the game
// thread at the start of every frame, so game code never sees another thread.
class TaskQueue {
public:
    static TaskQueue& instance();
    void post(std::function<void()> task);
    // Runs every task posted so far; returns how many ran. Tasks posted
    // meanwhile wait for the next call.
    int runPending();
    bool empty() const;
    // Calls of runPending so far (one a frame): a task can tell whether
    // another of its kind already ran in the same frame.
    unsigned rounds() const { return rounds_; }

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
    unsigned rounds_ = 0;
};

// Services that write to disk in the background (the store) say here how to
// finish what they have pending. The director finishes it all before the
// frame loop stops (going to the background, after which the system may end
// the process without a word) and when the game ends. Game thread only.
int addPendingWriteFinisher(std::function<void()> finish);
void removePendingWriteFinisher(int id);
void finishPendingWrites();

// ---------------------------------------------------------------- thread priority

// The thread that runs the frames asks to go before the machine's other
// work, as a display thread does, so that a busy machine does not hold a
// frame back: the lowest real-time priority, where the system allows it (on
// Linux, root or a real-time limit); false, and nothing changed, where it
// does not. Only for a thread that waits between frames: one that never
// waits would keep a core from everything else. The threads it starts are
// ordinary ones, and the engine's workers go below those. Call it on the
// game thread before the engine starts any thread; the window host does.
bool raiseGameThreadPriority();

// ---------------------------------------------------------------- logging

enum class LogLevel { Debug, Info, Warn, Error };

// Writes one line: Android's log on Android; on the desktop stderr as
// "D/<tag>: <text>" (I, W, E for the other levels). The text is written as
// printableLogText() makes it.
void log(LogLevel level, const std::string& tag, const std::string& text);
// `text` fit for one log line: control bytes and bytes that are no UTF-8
// written as \xNN, and a text of more than 900 characters cut to its first
// 600 and last 200 with the count left out between them.
std::string printableLogText(const std::string& text);
inline void logDebug(const std::string& tag, const std::string& text) { log(LogLevel::Debug, tag, text); }
// The engine's own complaints (missing file, bad scene file, ...), tag "engine".
inline void logError(const std::string& text) { log(LogLevel::Error, "engine", text); }

// Tests and the script runner can watch log lines; the sink sees every line
// as it would be printed. Passing nullptr restores plain printing.
using LogSink = std::function<void(LogLevel, const std::string& tag, const std::string& text)>;
void setLogSink(LogSink sink);

// Lines below `lowest` are not printed (every level is, at first); a sink
// still sees them all. The desktop host keeps its debug lines for --verbose.
void setLowestPrintedLevel(LogLevel lowest);

}  // namespace engine
