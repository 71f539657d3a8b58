#include "base/stress.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>
#include <thread>

namespace engine::stress {
namespace {

std::optional<unsigned> seed() {
    static const std::optional<unsigned> value = []() -> std::optional<unsigned> {
        const char* text = std::getenv("ZEVRALI_STRESS_SEED");
        if (!text || !*text) return std::nullopt;
        char* end = nullptr;
        unsigned long parsed = std::strtoul(text, &end, 10);
        if (*end) return std::nullopt;
        return unsigned(parsed);
    }();
    return value;
}

void pauseUpTo(int microseconds) {
    if (!seed()) return;
    // One generator a thread, seeded from the seed and the thread, so that
    // no two threads share one.
    thread_local std::minstd_rand random(*seed() ^ unsigned(std::hash<std::thread::id>{}(std::this_thread::get_id())));
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(0, microseconds)(random)));
}

}  // namespace

bool enabled() { return seed().has_value(); }
void pauseWorker() { pauseUpTo(2000); }
void pauseCountUpdate() { pauseUpTo(200); }

}  // namespace engine::stress
