// Shared set-up of the widget tests: real PNGs in a temporary asset root, a
// running scene, and a canvas that keeps what widgets draw.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/textures.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "temporary_folder.h"

namespace uitest {

struct DrawCall {
    std::string path;
    engine::Rect source;
    engine::Vec2 corners[4];
};

class RecordingCanvas : public engine::Canvas {
public:
    void drawTexture(engine::Texture* texture, const engine::Rect& sourcePixels, const engine::Vec2 corners[4],
                     engine::Color, float) override {
        DrawCall call{texture->path(), sourcePixels, {}};
        for (int i = 0; i < 4; ++i) call.corners[i] = corners[i];
        calls.push_back(call);
    }
    void fillQuad(const engine::Vec2[4], engine::Color, float) override {}
    std::vector<DrawCall> calls;
};

// Draws one node alone with its world transform.
std::vector<DrawCall> drawn(engine::Node* node);

bool endsWith(const std::string& text, const std::string& tail);

class UiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A 100 x 40 button with a pressed picture, centred at `at`, recording
    // the phases of its callback into `phases`.
    engine::ui::Button* addButton(engine::Vec2 at, engine::Node* parent = nullptr);
    std::function<void(engine::Ref*, engine::ui::TouchPhase)> recordInto(std::vector<int>& out);

    static std::unique_ptr<TemporaryFolder> assetFolder;
    static std::string assetDir;
    engine::Scene* scene = nullptr;
    std::vector<int> phases;
};

}  // namespace uitest
