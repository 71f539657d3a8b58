// Shared pieces of the scene tests: a fixture that starts every case from a
// fresh director, a node that reports its destruction, and a plain action.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene.h"

namespace scenetest {

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Director::instance().reset(); }
    void TearDown() override { engine::Director::instance().reset(); }

    engine::Director& director() { return engine::Director::instance(); }
    void frames(int count, float dt = 1.0f / 60) {
        for (int i = 0; i < count; ++i) director().runFrame(dt);
    }
    // A running scene, as the launch leaves it.
    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        director().runFirstScene(scene);
        return scene;
    }
    // A new node in the running scene (started on first use).
    engine::Node* runningNode() {
        if (!scene_) scene_ = runScene();
        engine::Node* node = engine::Node::create();
        scene_->addChild(node);
        return node;
    }
    engine::Scene* scene_ = nullptr;
};

// Flips a shared flag when destroyed, so a test can watch the lifetime of a
// node it no longer owns.
class WatchedNode : public engine::Node {
public:
    explicit WatchedNode(std::shared_ptr<bool> destroyed) : destroyed_(std::move(destroyed)) {}
    ~WatchedNode() override { *destroyed_ = true; }
    static WatchedNode* create(std::shared_ptr<bool> destroyed) {
        return engine::makeAutoreleased<WatchedNode>(std::move(destroyed));
    }

private:
    std::shared_ptr<bool> destroyed_;
};

// Runs for `duration` seconds of game time, recording every step it gets.
class TimedAction : public engine::Action {
public:
    explicit TimedAction(float duration, std::shared_ptr<bool> destroyed = nullptr)
        : duration_(duration), destroyed_(std::move(destroyed)) {}
    ~TimedAction() override {
        if (destroyed_) *destroyed_ = true;
    }
    static TimedAction* create(float duration, std::shared_ptr<bool> destroyed = nullptr) {
        return engine::makeAutoreleased<TimedAction>(duration, std::move(destroyed));
    }
    void start(engine::Node* target) override {
        Action::start(target);
        ++starts;
    }
    void step(float dt) override {
        elapsed += dt;
        ++steps;
        if (onStep) onStep();
    }
    bool isDone() const override { return elapsed >= duration_; }
    void stop() override {
        ++stops;
        Action::stop();
    }

    double elapsed = 0;
    int steps = 0;
    int starts = 0;
    int stops = 0;
    std::function<void()> onStep;

private:
    float duration_;
    std::shared_ptr<bool> destroyed_;
};

inline std::shared_ptr<bool> flag() { return std::make_shared<bool>(false); }

}  // namespace scenetest
