/*
 * Takes one screen capture at a time from request to PNG file. request() stores the callback and
 * path until fulfil() brings a frame's pixels; the worker then fixes the colours and writes the
 * file, and the callback runs on the game thread from the task queue. A request is refused while
 * another waits for its frame or is being written, and the mutex in the shared state guards both
 * conditions.
 */
#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>

#include "base/worker_thread.h"
#include "capture/png_file.h"
#include "engine/base.h"
#include "engine/files.h"
#include "engine/capture.h"
#include "image/image_io.h"

namespace engine {

struct CaptureRequest {
    CaptureCallback done;
    std::string fullPath;
    BeforeWriting beforeWriting;
};

struct CaptureState {
    std::mutex mutex;
    std::condition_variable written;
    std::optional<CaptureRequest> waitingForFrame;
    bool writing = false;
    // Declared last so that it is destroyed first: its destructor joins the thread while the mutex
    // and condition variable that a running job uses still exist.
    WorkerThread worker;
};

namespace {

// A photo of the screen has no transparency.
void makeOpaqueRgba(CapturedPixels& pixels) {
    std::vector<uint8_t>& p = pixels.rgba;
    // A BGRA pixel 10, 20, 30, 0 becomes 30, 20, 10, 255. The bound skips an incomplete last
    // pixel, because the buffer's size is checked only later, in writePngAtomicallyQuiet.
    for (size_t i = 0; i + 3 < p.size(); i += 4) {
        if (pixels.bgra) std::swap(p[i], p[i + 2]);
        p[i + 3] = 255;
    }
    pixels.bgra = false;
}

}  // namespace

void captureScreen(const CaptureCallback& done, const std::string& filename, BeforeWriting beforeWriting) {
    const std::string fullPath =
        filename.find('/') == std::string::npos ? Files::instance().writableFolder() + filename : filename;
    CaptureQueue::instance().request(done, fullPath, std::move(beforeWriting));
}

CaptureQueue& CaptureQueue::instance() {
    // The task queue must outlive the worker, which posts its last result.
    TaskQueue::instance();
    static CaptureQueue queue;
    return queue;
}

CaptureState& CaptureQueue::state() const {
    if (!state_) {
        // Done before the worker exists, because the writer it calls does not set up the codecs
        // itself.
        initImageCodecs();
        state_ = std::make_shared<CaptureState>();
    }
    return *state_;
}

bool CaptureQueue::hasRequest() const {
    CaptureState& s = state();
    std::lock_guard lock(s.mutex);
    return s.waitingForFrame.has_value();
}

bool CaptureQueue::busy() const {
    CaptureState& s = state();
    std::lock_guard lock(s.mutex);
    return s.waitingForFrame.has_value() || s.writing;
}

bool CaptureQueue::request(const CaptureCallback& done, const std::string& fullPath, BeforeWriting beforeWriting) {
    CaptureState& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (!s.waitingForFrame && !s.writing && !fullPath.empty() && fullPath.back() != '/') {
            s.waitingForFrame = CaptureRequest{done, fullPath, std::move(beforeWriting)};
            return true;
        }
    }
    logError(fullPath.empty() || fullPath.back() == '/'
                 ? "capture to \"" + fullPath + "\" refused: no file name"
                 : "capture to \"" + fullPath + "\" refused: an earlier capture is still pending");
    // Called after the lock is released, so the callback may use the queue again without deadlock.
    if (done) done(false, fullPath);
    return false;
}

void CaptureQueue::fulfil(CapturedPixels pixels) {
    CaptureState& s = state();
    CaptureRequest request;
    {
        std::lock_guard lock(s.mutex);
        if (!s.waitingForFrame) return;
        request = std::move(*s.waitingForFrame);
        s.waitingForFrame.reset();
        // Set under the same lock that clears the request, so busy() sees no gap between the two
        // stages.
        s.writing = true;
    }
    // `done` may hold game objects: it stays on the game thread, and the
    // worker sees only the pixels, the path and where to put the outcome.
    struct Outcome {
        bool ok = false;
        std::string error;
    };
    auto outcome = std::make_shared<Outcome>();
    std::string fullPath = request.fullPath;
    BeforeWriting beforeWriting = std::move(request.beforeWriting);
    s.worker.post(
        [&s, fullPath = std::move(fullPath), pixels = std::move(pixels), outcome,
         beforeWriting = std::move(beforeWriting)]() mutable {
            makeOpaqueRgba(pixels);
            if (beforeWriting) beforeWriting();
            outcome->ok = writePngAtomicallyQuiet(pixels, fullPath, outcome->error);
            // Cleared before the callback's half is queued, so `done` can itself ask for the next
            // capture without being refused on account of this one.
            std::lock_guard lock(s.mutex);
            s.writing = false;
            s.written.notify_all();
        },
        [request = std::move(request), outcome] {
            if (outcome->ok)
                Files::instance().fileWritten(request.fullPath);
            else
                logError("capture to \"" + request.fullPath + "\" failed: " + outcome->error);
            if (request.done) request.done(outcome->ok, request.fullPath);
        });
}

// Waits for the file work only: the callback may still sit in the task queue until runPending(). A
// request without a frame is not waited for.
void CaptureQueue::waitIdle() {
    CaptureState& s = state();
    s.worker.waitIdle();
    std::unique_lock lock(s.mutex);
    s.written.wait(lock, [&s] { return !s.writing; });
}

void CaptureQueue::reset() {
    waitIdle();
    CaptureState& s = state();
    std::lock_guard lock(s.mutex);
    s.waitingForFrame.reset();
}

}  // namespace engine
