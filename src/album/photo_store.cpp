#include "album/photo_store.h"

#include "engine/files.h"
#include "engine/store.h"
#include "shell/keys.h"

namespace photos {

Reserved reserve() {
    engine::Store& store = engine::Store::instance();
    int number = store.getInt(shell::keys::imageNum, 0);
    store.setInt(shell::keys::imageNum, number + 1);
    return {number, fileName(number)};
}

void complete() {
    engine::Store& store = engine::Store::instance();
    if (store.getString(shell::keys::theSavePath, "").empty())
        store.setString(shell::keys::theSavePath, engine::Files::instance().writableFolder());
    store.setBool(shell::keys::isHaveNew, true);
}

int count() { return engine::Store::instance().getInt(shell::keys::imageNum, 0); }

std::string fileName(int number) { return "screen" + std::to_string(number) + ".png"; }

std::string folder() { return engine::Store::instance().getString(shell::keys::theSavePath, ""); }

std::string path(int number) { return folder() + fileName(number); }

}  // namespace photos
