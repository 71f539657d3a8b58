// The store's ways of writing, side by side: what a set costs the game
// thread, and how long until it is in the file. Each row is one journal
// (rollback or write-ahead log, both synchronous=FULL) with sets committed in
// the set or by the background writer; the game uses the last row.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "engine/store.h"

namespace {

using engine::Store;
using engine::StoreWriting;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A store of its own in a fresh folder on the disk the game writes to.
class StoreOnDisk {
public:
    explicit StoreOnDisk(const benchmark::State& state)
        : folder_(fs::temp_directory_path() / ("zevrali-bench-store-" + std::to_string(::getpid()))) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        StoreWriting writing;
        writing.journal = state.range(0) ? StoreWriting::Journal::WriteAhead : StoreWriting::Journal::Rollback;
        writing.inBackground = state.range(1) != 0;
        Store::shutDown();
        Store::setWriting(writing);
        Store::setFilePath((folder_ / "store.sqlite").string());
        store_ = &Store::instance();
        store_->setInt("imageNum", 0);
        store_->flush();
    }
    ~StoreOnDisk() {
        Store::shutDown();
        Store::setWriting({});
        Store::setFilePath("");
        fs::remove_all(folder_);
    }
    Store& store() { return *store_; }

private:
    fs::path folder_;
    Store* store_ = nullptr;
};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// One set as a frame makes it, the writer idle: the time the set call takes.
// The commit that follows is left out of the figure.
void BM_Store_SetOnGameThread(benchmark::State& state) {
    StoreOnDisk disk(state);
    int value = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        disk.store().setInt("imageNum", ++value);
        state.SetIterationTime(seconds(Clock::now() - start));
        disk.store().flush();
    }
}

// From the set until the value is committed to the file.
void BM_Store_SetUntilOnDisk(benchmark::State& state) {
    StoreOnDisk disk(state);
    int value = 0;
    for (auto _ : state) {
        disk.store().setInt("imageNum", ++value);
        disk.store().flush();
    }
}

void Candidates(benchmark::internal::Benchmark* b) {
    b->ArgNames({"wal", "background"});
    for (int wal : {0, 1})
        for (int background : {0, 1}) b->Args({wal, background});
    b->Unit(benchmark::kMicrosecond);
}

// A fixed count: the commit after each set takes far longer than the figure.
BENCHMARK(BM_Store_SetOnGameThread)->Apply(Candidates)->UseManualTime()->Iterations(300);
BENCHMARK(BM_Store_SetUntilOnDisk)->Apply(Candidates)->UseRealTime();

}  // namespace
