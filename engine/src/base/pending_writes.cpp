#include <map>

#include "engine/base.h"

namespace engine {
namespace {

struct Finishers {
    std::map<int, std::function<void()>> byId;
    int lastId = 0;
};

// Never destroyed: a store destroyed at exit still removes itself.
Finishers& finishers() {
    static auto* f = new Finishers;
    return *f;
}

}  // namespace

int addPendingWriteFinisher(std::function<void()> finish) {
    Finishers& f = finishers();
    f.byId.emplace(++f.lastId, std::move(finish));
    return f.lastId;
}

void removePendingWriteFinisher(int id) { finishers().byId.erase(id); }

void finishPendingWrites() {
    for (auto& [id, finish] : finishers().byId) finish();
}

}  // namespace engine
