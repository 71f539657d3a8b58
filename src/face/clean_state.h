// The stages of the face washing activity. Odd stages rub, even stages
// below CLEAN_DONE wait for the next tool button.
#pragma once

#include <cstdint>

enum CleanState : std::int32_t {
    CLEAN_WAIT_1 = 0,
    CLEAN_RUB_1 = 1,
    CLEAN_WAIT_2 = 2,
    CLEAN_RUB_2 = 3,
    CLEAN_WAIT_3 = 4,
    CLEAN_RUB_3 = 5,
    CLEAN_WAIT_4 = 6,
    CLEAN_RUB_4 = 7,
    CLEAN_DONE = 8,
};

constexpr bool isRubbing(CleanState state) {
    return state == CLEAN_RUB_1 || state == CLEAN_RUB_2 || state == CLEAN_RUB_3 || state == CLEAN_RUB_4;
}

// The stage a rubbing stage gives way to once its bar is full.
constexpr CleanState stageAfter(CleanState rubbing) { return static_cast<CleanState>(rubbing + 1); }
