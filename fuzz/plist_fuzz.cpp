// Feeds arbitrary bytes to the sprite-sheet description parser: it must
// either describe the sheet or report an error, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto sheet = engine::parseSpriteSheetPlist(std::string(reinterpret_cast<const char*>(data), size), error);
    if (sheet) {
        for (const auto& frame : sheet->frames)
            if (frame.name.empty() || frame.rect.size.width <= 0 || frame.rect.size.height <= 0) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
