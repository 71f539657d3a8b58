// The saved photos: numbered PNG files in the writable folder, counted and
// located by three persistent keys. The dress-up show writes through
// reserve() and complete(); the album reads through count() and path().
#pragma once

#include <string>

#include "engine/capture.h"
#include "engine/store.h"

namespace photos {

struct Reserved {
    int number = 0;
    std::string fileName;  // "screen<number>.png", a bare name for the capture
    // The commit of the count that handed the number out. The photo's file
    // is written only after it: a count lost to a kill would hand the number
    // out again and the next show would overwrite the photo.
    engine::StoreCommit countInFile;
};

// Hands out the next photo number: reads "imageNum" (default 0) as n and
// stores n + 1, so a number is never used twice, even after a kill, once
// countInFile is waited for. At the largest integer the count stays where
// it is.
Reserved reserve();
// Captures the next drawn frame as the reserved photo; its file is written
// once the count is in the store, on the capture's worker, never waiting on
// the game thread.
void take(const Reserved& photo, const engine::CaptureCallback& done);
// After a capture, whether it succeeded or not: "theSavePath" gets the
// writable folder if it is still empty, and "isHaveNew" becomes true.
void complete();

// How many photo numbers have been handed out ("imageNum").
int count();
// The photo folder ("theSavePath"), empty while no capture has completed;
// the writable folder when a relative folder was stored.
std::string folder();
// "screen" + n + ".png".
std::string fileName(int number);
// folder() followed by fileName(n); a bare name while no capture has
// completed.
std::string path(int number);

}  // namespace photos
