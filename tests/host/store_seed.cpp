// Writes bool keys into a store file, as an earlier run of the game would
// have: store_seed FILE KEY true|false ...
#include <cstdio>
#include <string>

#include "engine/store.h"

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: store_seed FILE KEY true|false ...\n");
        return 2;
    }
    for (int i = 3; i < argc; i += 2) {
        std::string value = argv[i];
        if (value != "true" && value != "false") {
            std::fprintf(stderr, "store_seed: %s wants true or false, not \"%s\"\n", argv[i - 1], argv[i]);
            return 2;
        }
    }
    engine::UserDefault::setFilePath(argv[1]);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    for (int i = 2; i < argc; i += 2) store->setBoolForKey(argv[i], std::string(argv[i + 1]) == "true");
    engine::UserDefault::destroyInstance();
    return 0;
}
