// Writes keys into a store file, as an earlier run of the game would have:
// store_seed FILE KEY VALUE ..., where true and false are stored as bools,
// whole numbers as integers and anything else as a string.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/store.h"

namespace {

bool isInteger(const std::string& text, int& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    long parsed = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || parsed < -2147483647L - 1 || parsed > 2147483647L) return false;
    value = int(parsed);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: store_seed FILE KEY VALUE ...\n");
        return 2;
    }
    engine::Store::setFilePath(argv[1]);
    engine::Store& store = engine::Store::instance();
    for (int i = 2; i < argc; i += 2) {
        std::string value = argv[i + 1];
        int number = 0;
        if (value == "true" || value == "false") store.setBool(argv[i], value == "true");
        else if (isInteger(value, number)) store.setInt(argv[i], number);
        else store.setString(argv[i], value);
    }
    engine::Store::shutDown();
    return 0;
}
