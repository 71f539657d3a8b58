// The face washing screen started straight from the main menu, with helpers
// that rub its pictures where they are drawn and walk it stage by stage.
#pragma once

#include <set>
#include <string>

#include "engine/event.h"
#include "face/clean_face.h"
#include "game_fixture.h"
#include "screen_search.h"

class CleanFaceTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        startAt<CleanFace>();
        soundsPlayed();
    }

    CleanFace* screen() { return runningScreen<CleanFace>(); }
    CleanState state() { return screen() ? screen()->state : CLEAN_WAIT_1; }

    static engine::Vec2 centreOf(const engine::Node* node) { return engine::testing::Driver::worldCentre(node); }

    // One touch on the middle of `path` as drawn, moving `moves` times there.
    void rub(const std::string& path, int moves) {
        engine::Node* target = driver().findVisible(path);
        ASSERT_NE(target, nullptr) << "no visible " << path;
        engine::Vec2 where = centreOf(target);
        driver().press(where);
        for (int n = 0; n < moves; ++n) driver().move(where);
        driver().release();
    }

    // Rubs the current stage's pictures, one after the other, until the bar is full.
    void finishStage() {
        CleanState rubbing = state();
        ASSERT_TRUE(isRubbing(rubbing)) << "stage " << rubbing;
        if (rubbing == CLEAN_RUB_3 || rubbing == CLEAN_RUB_4) {
            rub(rubbing == CLEAN_RUB_3 ? "zui2" : "zui1", FaceNode::kTargetHits);
        } else {
            std::string kind = rubbing == CLEAN_RUB_1 ? "face/y" : "face/x";
            for (int i = 0; i < FaceNode::kSpots && state() == rubbing; ++i) rub(kind + std::to_string(i), 43);
        }
        ASSERT_EQ(state(), stageAfter(rubbing));
    }

    static std::string offeredIn(CleanState waiting) {
        switch (waiting) {
            case CLEAN_WAIT_1: return "xl";
            case CLEAN_WAIT_2: return "pt";
            case CLEAN_WAIT_3: return "sy";
            case CLEAN_WAIT_4: return "pt";
            default: return "";
        }
    }

    void advanceTo(CleanState wanted) {
        while (state() < wanted && !HasFatalFailure()) {
            if (isRubbing(state())) finishStage();
            else tapNode(offeredIn(state()));
        }
        ASSERT_EQ(state(), wanted);
    }

    // The files of the looping effects still sounding.
    static std::set<std::string> loopsSounding() {
        auto& audio = engine::AudioEngine::instance();
        std::set<std::string> files;
        for (const engine::SoundRecord& sound : audio.record())
            if (sound.kind == engine::SoundRecord::Effect && sound.loop && audio.isEffectPlaying(sound.id))
                files.insert(sound.file);
        return files;
    }

    engine::ui::Button* toolButton(const std::string& name) {
        return dynamic_cast<engine::ui::Button*>(node(name));
    }
};
