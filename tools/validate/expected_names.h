// The names the game's code looks up, screen by screen.
#pragma once

#include <vector>

#include "validate/validator.h"

namespace validate {

const std::vector<ScreenUse>& gameNameTable();

}  // namespace validate
