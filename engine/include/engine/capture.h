// Capture of the next drawn frame to a PNG file, written off the game
// thread, and writing pixels as a PNG file in one piece.
//
//     captureScreen([](bool ok, const std::string& fullPath) { ... }, "screen3.png");
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Capture of the next drawn frame. The renderer reads the pixels on the game
// thread right after drawing; a worker encodes and writes the PNG under a
// temporary name and renames it; `done(succeeded, fullPath)` runs on the game
// thread afterwards. A request made while another is pending fails at once.
using CaptureCallback = std::function<void(bool succeeded, const std::string& fullPath)>;
// Runs on the capture's worker before the file is written, for what must be
// saved first: e.g. waiting until the count that hands out the file's number
// is in the store, so that a kill never leaves a photo a later one overwrites.
using BeforeWriting = std::function<void()>;
// A bare file name goes to the writable folder; a path is used as given.
void captureScreen(const CaptureCallback& done, const std::string& filename, BeforeWriting beforeWriting = {});

struct CapturedPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom
    // The bytes are B, G, R, A as the renderer keeps them; the capture's
    // worker puts them in order, so the game thread only copies.
    bool bgra = false;
};

class CaptureQueue {
public:
    static CaptureQueue& instance();
    bool hasRequest() const;
    // Called by the renderer after it drew a frame: hands the pixels of that
    // frame to the worker for the pending request.
    void fulfil(CapturedPixels pixels);
    // Takes the request for the next drawn frame. When another request is
    // waiting or being written (or `fullPath` names no file) it returns false
    // and calls done(false, fullPath) before returning.
    bool request(const CaptureCallback& done, const std::string& fullPath, BeforeWriting beforeWriting = {});
    // True while a capture is requested or being written.
    bool busy() const;
    // Blocks until no file is being written, so that the next
    // TaskQueue::runPending delivers its result (tests).
    void waitIdle();
    // Waits for a write in progress and forgets a waiting request (tests).
    void reset();

private:
    struct CaptureState& state() const;
    mutable std::shared_ptr<struct CaptureState> state_;
};

// Writes RGBA pixels to `path` as a PNG, through a temporary file renamed into
// place. Returns false (and logs) on failure.
bool writePngAtomically(const CapturedPixels& pixels, const std::string& path);

}  // namespace engine
