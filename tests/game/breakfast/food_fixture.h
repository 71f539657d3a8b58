// The breakfast activity started straight at its screen, with helpers that
// find its buttons, wait for the next turn, make strokes and walk to each
// phase the way a child would.
#pragma once

#include <string>
#include <vector>

#include "breakfast/make_food.h"
#include "game_fixture.h"
#include "screen_search.h"

class FoodTest : public GameTest {
public:
    void startFood() {
        startAt<MakeFood>();
        soundsPlayed();
    }

    MakeFood* food() { return runningScreen<MakeFood>(); }

    // "btn<n>" of the step layer now on screen.
    engine::ui::Button* button(int n) {
        engine::Node* layer = food() ? food()->foodLayer : nullptr;
        return layer ? dynamic_cast<engine::ui::Button*>(layer->childNamed("btn" + std::to_string(n))) : nullptr;
    }

    // The buttons of the step layer that would answer a touch now.
    std::vector<std::string> touchableButtons() {
        std::vector<std::string> names;
        for (int n = 0; n <= 10; ++n)
            if (engine::ui::Button* b = button(n); b && b->isTouchable() && b->isVisibleInTree())
                names.push_back(b->name());
        return names;
    }

    void tapButton(int n) {
        engine::ui::Button* b = button(n);
        ASSERT_NE(b, nullptr) << "no btn" << n;
        driver().tap(engine::testing::Driver::worldCentre(b));
    }

    bool handShown() { return food() && food()->hand && food()->hand->isVisible(); }

    // Over one loop of the finger hint (41 frames at 30 a second), the hand's
    // picture lies inside the screen wherever the hint points.
    void expectHintInsideTheScreen() {
        engine::Node* picture = food()->hand ? food()->hand->childNamed("hand") : nullptr;
        ASSERT_NE(picture, nullptr);
        for (int frame = 0; frame <= 82; frame += 6) {
            expectInsideTheScreen(picture, "the hand pointing at " + food()->curBtn->name());
            driver().frames(6);
        }
    }

    // Frames until a button is in turn (the hand shows), at most `seconds`.
    bool waitForTurn(double seconds = 10) {
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            if (handShown()) return true;
            driver().frames(1);
        }
        return handShown();
    }

    // Straight to the first stroke stage: the cucumber's button in turn, tapped.
    // The board's first turn is taken away as its tap would have.
    void startFirstStage() {
        startFood();
        button(0)->setTouchable(false);
        food()->setFoodBtnWithState(9, MS_STAGE_ONE);
        tapButton(9);
        ASSERT_NE(food()->secondLayer, nullptr);
        soundsPlayed();
    }

    // Where the bar of the stage begins on screen; the start box lies 35 to
    // 70 points above it, 25 to either side.
    engine::Vec2 barOrigin() { return food()->barNode->position() + food()->curNode->position(); }
    engine::Vec2 inTheBox() { return barOrigin() + engine::Vec2(0, 52); }

    // One whole stroke: from the start box 172 points down in half a second.
    void stroke() { driver().drag(inTheBox(), inTheBox() + engine::Vec2(0, -172), 0.5); }
    void strokes(int count) {
        for (int i = 0; i < count; ++i) stroke();
    }

    void startSecondStage() {
        startFirstStage();
        strokes(6);
        tapButton(8);
        soundsPlayed();
    }

    void startServing() {
        startSecondStage();
        strokes(5);
        ASSERT_TRUE(food()->isEating);
        soundsPlayed();
    }

    // The serving sequence: "btn4", "btn5", then each of "btn0" to "btn4" and "btn5".
    static std::vector<int> servingTaps() { return {4, 5, 0, 5, 1, 5, 2, 5, 3, 5, 4, 5}; }

    void startBites() {
        startServing();
        for (int n : servingTaps()) tapButton(n);
        ASSERT_NE(food()->biteImage, nullptr);
        soundsPlayed();
    }

    // The phases that home can leave from, as a child reaches them.
    void reachCooking() {
        startFood();
        tapButton(0);
        tapButton(2);
    }
    void reachStroking() {
        startFirstStage();
        driver().press(inTheBox());
        driver().move(inTheBox() + engine::Vec2(0, -30));
        driver().release();
    }
    void reachBetweenStages() {
        startFirstStage();
        strokes(6);
    }
    void reachServing() {
        startServing();
        tapButton(4);
    }
    void reachBites() {
        startBites();
        driver().tap(engine::Vec2(568, 320));
    }

    static std::string imageOf(engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite ? sprite->imageName() : "<not a sprite>";
    }
};
