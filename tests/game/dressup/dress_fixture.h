// The dress-up activity started straight from the main menu, with helpers
// that read the girl's parts, the panels' buttons and the show layer.
#pragma once

#include <string>

#include "dressup/dress_girl.h"
#include "engine/capture.h"
#include "game_fixture.h"
#include "screen_search.h"

class DressTest : public GameTest {
protected:
    void startDressing() {
        startAt<DressGirl>();
        soundsPlayed();
    }

    DressGirl* dress() { return runningScreen<DressGirl>(); }

    engine::Node* girl() { return dress() ? dress()->girlNode : nullptr; }
    engine::Sprite* part(const std::string& name) {
        return girl() ? dynamic_cast<engine::Sprite*>(girl()->childNamed(name)) : nullptr;
    }
    std::string pictureOf(const std::string& partName) {
        engine::Sprite* sprite = part(partName);
        return sprite ? sprite->imageName() : "<no part " + partName + ">";
    }
    bool shown(const std::string& partName) {
        engine::Sprite* sprite = part(partName);
        return sprite && sprite->isVisible();
    }

    engine::ui::Button* buttonAt(const std::string& path) { return dynamic_cast<engine::ui::Button*>(node(path)); }
    std::string buttonPicture(const std::string& path) {
        engine::ui::Button* b = buttonAt(path);
        return b ? b->normalImage() : "<no button " + path + ">";
    }

    // The show layer's tree: the child of the dress-up layer that holds "agian".
    engine::Node* showTree() {
        if (!dress()) return nullptr;
        for (const auto& child : dress()->children())
            if (child->childNamed("agian")) return child.get();
        return nullptr;
    }
    int showTrees() {
        int count = 0;
        if (dress())
            for (const auto& child : dress()->children()) count += child->childNamed("agian") != nullptr;
        return count;
    }

    // Runs frames until the capture in progress, if any, has reported back.
    void waitForPhoto() {
        engine::CaptureQueue::instance().waitIdle();
        driver().frames(2);
    }

    bool photoExists(int n) {
        return std::filesystem::is_regular_file(dataDir_ / ("screen" + std::to_string(n) + ".png"));
    }

    static std::string shownPicture(const char* stem, int n, const char* suffix = ".png") {
        return std::string("image/dress/show/") + stem + std::to_string(n) + suffix;
    }
};
