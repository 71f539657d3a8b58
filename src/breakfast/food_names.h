// What the breakfast activity looks up in each of its scene files.
#pragma once

#include "kit/scene_names.h"

namespace breakfast::names {

const kit::SceneNames& kitchen();      // "FoodScene.csb"
const kit::SceneNames& cooking();      // "FoodLayer_0.csb"
const kit::SceneNames& toaster();      // "KMBNode.csb"
const kit::SceneNames& pan();          // "JJDNode.csb"
const kit::SceneNames& fire();         // "FireNode.csb"
const kit::SceneNames& oil();          // "YouNode.csb"
const kit::SceneNames& strokeLayer();  // "FoodLayer_1.csb"
const kit::SceneNames& cucumber();     // "QHNode.csb"
const kit::SceneNames& bread();        // "QMNode.csb"
const kit::SceneNames& strokeBar();    // "BarNode.csb"
const kit::SceneNames& serving();      // "FoodLayer_2.csb"
const kit::SceneNames& eating();       // "EatNode.csb"

}  // namespace breakfast::names
