// Feeds arbitrary bytes to the scene-file loader as a document, then plays
// whatever timeline it yields on whatever tree it yields.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base.h"
#include "engine/files.h"
#include "engine/scene.h"
#include "engine/scenefile.h"

namespace {

void quietEngine() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    // Instances and pictures resolve against an empty root: nothing is found.
    engine::Files::instance().setAssetRoot("/nonexistent-zevrali-fuzz-root");
}

void playAll(engine::Timeline* timeline, engine::Node* node) {
    timeline->start(node);
    timeline->onFrameEvent([](engine::FrameEvent* event) { (void)event->frame(); });
    timeline->play(0, timeline->duration(), true);
    for (float dt : {1.0f / 60, 0.5f, 3.0f, 1.0f / 60}) timeline->step(dt);
    timeline->play(0, false);
    timeline->step(100.0f);
    timeline->stop();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quietEngine();
    std::string text(reinterpret_cast<const char*>(data), size);
    engine::Node* node = engine::SceneLoader::loadTreeFromString(text, "fuzz.csb");
    engine::Timeline* timeline = engine::SceneLoader::loadTimelineFromString(text, "fuzz.csb");
    if (timeline) {
        engine::RefPtr<engine::Node> target = node ? node : engine::Node::create();
        playAll(timeline, target.get());
    }
    engine::AutoreleasePool::instance().drain();
    return 0;
}
