#include "album/photo_store.h"

#include <limits>

#include "engine/files.h"
#include "engine/store.h"
#include "kit/keys.h"

namespace photos {

Reserved reserve() {
    engine::Store& store = engine::Store::instance();
    int number = store.getInt(kit::keys::imageNum, 0);
    // The count stops at its largest value rather than wrap to negative,
    // which would empty the album.
    store.setInt(kit::keys::imageNum, number < std::numeric_limits<int>::max() ? number + 1 : number);
    return {number, fileName(number), store.commitOfSetsSoFar()};
}

void take(const Reserved& photo, const engine::CaptureCallback& done) {
    engine::captureScreen(done, photo.fileName, [countInFile = photo.countInFile] { countInFile.wait(); });
}

void complete() {
    engine::Store& store = engine::Store::instance();
    if (store.getString(kit::keys::theSavePath, "").empty())
        store.setString(kit::keys::theSavePath, engine::Files::instance().writableFolder());
    store.setBool(kit::keys::isHaveNew, true);
}

int count() { return engine::Store::instance().getInt(kit::keys::imageNum, 0); }

std::string fileName(int number) { return "screen" + std::to_string(number) + ".png"; }

std::string folder() {
    std::string stored = engine::Store::instance().getString(kit::keys::theSavePath, "");
    // A run given a relative data folder stored it as given; its photos are
    // in the writable folder, wherever the game is started from now.
    if (!stored.empty() && stored.front() != '/') return engine::Files::instance().writableFolder();
    return stored;
}

std::string path(int number) { return folder() + fileName(number); }

}  // namespace photos
