#include "album/photo_store.h"

#include "engine/files.h"
#include "engine/store.h"
#include "kit/keys.h"

namespace photos {

Reserved reserve() {
    engine::Store& store = engine::Store::instance();
    int number = store.getInt(kit::keys::imageNum, 0);
    store.setInt(kit::keys::imageNum, number + 1);
    return {number, fileName(number)};
}

void complete() {
    engine::Store& store = engine::Store::instance();
    if (store.getString(kit::keys::theSavePath, "").empty())
        store.setString(kit::keys::theSavePath, engine::Files::instance().writableFolder());
    store.setBool(kit::keys::isHaveNew, true);
}

int count() { return engine::Store::instance().getInt(kit::keys::imageNum, 0); }

std::string fileName(int number) { return "screen" + std::to_string(number) + ".png"; }

std::string folder() { return engine::Store::instance().getString(kit::keys::theSavePath, ""); }

std::string path(int number) { return folder() + fileName(number); }

}  // namespace photos
