// What the breakfast activity looks up in each of its scene files.
#pragma once

#include "shell/scene_names.h"

namespace breakfast::names {

const shell::SceneNames& kitchen();      // "FoodScene.csb"
const shell::SceneNames& cooking();      // "FoodLayer_0.csb"
const shell::SceneNames& toaster();      // "KMBNode.csb"
const shell::SceneNames& pan();          // "JJDNode.csb"
const shell::SceneNames& fire();         // "FireNode.csb"
const shell::SceneNames& oil();          // "YouNode.csb"
const shell::SceneNames& strokeLayer();  // "FoodLayer_1.csb"
const shell::SceneNames& cucumber();     // "QHNode.csb"
const shell::SceneNames& bread();        // "QMNode.csb"
const shell::SceneNames& strokeBar();    // "BarNode.csb"
const shell::SceneNames& serving();      // "FoodLayer_2.csb"
const shell::SceneNames& eating();       // "EatNode.csb"

}  // namespace breakfast::names
