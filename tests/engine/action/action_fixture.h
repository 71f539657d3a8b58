// A running scene under the real director, with one node in it, for action tests.
#pragma once

#include <gtest/gtest.h>

#include "engine/action.h"
#include "engine/scene.h"

namespace engine::testing {

inline constexpr float kFrame = 1.0f / 60;

class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        director().reset();
        scene = Scene::create();
        director().runFirstScene(scene);
        node = addNode();
    }
    void TearDown() override { director().reset(); }

    static Director& director() { return Director::instance(); }

    Node* addNode() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }

    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) director().runFrame(dt);
    }

    // Runs `action` on a fresh node, prepared by `prepare`, and advances one
    // frame of t times its duration.
    Node* sample(TimedAction* action, float t, const std::function<void(Node*)>& prepare = {}) {
        Node* n = addNode();
        if (prepare) prepare(n);
        n->run(action);
        director().runFrame(t * action->duration());
        return n;
    }

    Scene* scene = nullptr;
    Node* node = nullptr;
};

// A node that reports its destruction, to see when removing it freed it.
class WatchedNode : public Node {
public:
    explicit WatchedNode(bool* destroyed) : destroyed_(destroyed) {}
    ~WatchedNode() override { *destroyed_ = true; }

private:
    bool* destroyed_;
};

}  // namespace engine::testing
