// Opens the store over arbitrary file bytes, then reads and writes a key.
// A file that is no usable store must be moved aside, never crash.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base.h"
#include "engine/store.h"

namespace {

const std::string& folder() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/zevrali-store-fuzz-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    std::error_code ec;
    fs::remove_all(folder(), ec);
    fs::create_directories(folder(), ec);
    const std::string path = folder() + "/store.sqlite";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    engine::Store::setFilePath(path);
    auto& store = engine::Store::instance();
    int count = store.getInt("imageNum", 0);
    store.setInt("imageNum", count + 1);
    store.getString("theSavePath");
    store.setBool("isHaveNew", true);
    if (!store.getBool("isHaveNew")) std::abort();
    engine::Store::shutDown();
    return 0;
}
