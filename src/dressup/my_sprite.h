// One part of the girl and the item it shows.
#pragma once

#include <cstdint>

#include "engine/scene.h"

struct MySprite {
    // The girl's part; the girl's tree owns it.
    engine::Sprite* node = nullptr;
    // The item shown, or -1 for nothing chosen (the default picture, or hidden).
    int32_t index = -1;

    void initSprite(engine::Sprite* part) {
        node = part;
        index = -1;
    }
};
