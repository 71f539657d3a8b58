// The rubbing screen's promise to the player: every spot and target takes
// its hits exactly where it is drawn, and the spots of a stage can take
// enough hits to finish it.
#pragma once

#include <string>
#include <vector>

#include "engine/scene.h"
#include "validate/validator.h"

namespace validate {

// Problems of `tree`, the root of `file` as the screen adds it to its layer
// (whose origin is the scene's). Missing nodes are left to the name checks.
std::vector<Problem> checkRubbing(const std::string& file, engine::Node* tree, const RubbingUse& use);

// The game's rubbing screens: the face washing scene.
const std::vector<RubbingUse>& gameRubbing();

}  // namespace validate
