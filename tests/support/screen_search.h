// The game's screen objects behind the running scene: a screen is the
// scene's child of its own type, a panel the child of its screen.
#pragma once

#include <vector>

#include "engine/node.h"
#include "engine/testing.h"

// The children of `parent` that are a T, in order; none for no parent.
template <class T>
std::vector<T*> childrenOfType(const engine::Node* parent) {
    std::vector<T*> found;
    if (!parent) return found;
    for (const auto& child : parent->children())
        if (auto* typed = dynamic_cast<T*>(child.get())) found.push_back(typed);
    return found;
}

// The first child of `parent` that is a T, or null.
template <class T>
T* childOfType(const engine::Node* parent) {
    std::vector<T*> found = childrenOfType<T>(parent);
    return found.empty() ? nullptr : found.front();
}

// Screen T in the scene running now, or null when another shows.
template <class T>
T* runningScreen() {
    return childOfType<T>(engine::testing::Driver::runningScene());
}
