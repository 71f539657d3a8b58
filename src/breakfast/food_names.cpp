/*
 * Lists, for each scene file of the breakfast activity, the children the code looks up and, for
 * files with a timeline, the last frame and the frame events it relies on. Each list is built on
 * the first call of its function and stays in place, so references to it remain valid.
 * MakeFood::screenNames() gathers them all.
 */
#include "breakfast/food_names.h"

namespace breakfast::names {

using namespace kit;

const SceneNames& kitchen() {
    // Frame 60 has to agree with kKitchenLastFrame in MakeFood.
    static const SceneNames names{"FoodScene.csb", {{"shou"}}, TimelineUse{60, {}}};
    return names;
}

const SceneNames& cooking() {
    // The turns of the cooking tables go up to btn10, which carries MS_COOK_DONE.
    static const SceneNames names{
        "FoodLayer_0.csb",
        joined<NodeName>({ofKind(numbered("btn", 0, 10), NodeKind::Button),
                          {{"p", NodeKind::Sprite}, {"KMB"}, {"JJD"}, {"JJD/fire"}, {"JJD/you"}}}),
        std::nullopt};
    return names;
}

const SceneNames& toaster() {
    // The last toaster segment played is 90 to 151. FoodFrame matches events by these names and
    // ignores others, so a renamed event would leave the cooking without its next turn.
    static const SceneNames names{"KMBNode.csb", {}, TimelineUse{151, {"onKMBSet", "onKaoEnd", "onKMBOK"}}};
    return names;
}

const SceneNames& pan() {
    static const SceneNames names{"JJDNode.csb", {},
                                  TimelineUse{421, {"onYOK", "onEggOK", "onCEOK", "onROK", "onCROK"}}};
    return names;
}

const SceneNames& fire() {
    static const SceneNames names{"FireNode.csb", {}, TimelineUse{40, {}}};
    return names;
}

const SceneNames& oil() {
    static const SceneNames names{"YouNode.csb", {}, TimelineUse{60, {}}};
    return names;
}

const SceneNames& strokeLayer() {
    static const SceneNames names{"FoodLayer_1.csb", {{"d"}}, std::nullopt};
    return names;
}

const SceneNames& cucumber() {
    // The six pieces s0 to s5 fill MakeFood::pieces; more would need a larger array.
    static const SceneNames names{"QHNode.csb",
                                  joined<NodeName>({{{"bg", NodeKind::Sprite}}, ofKind(numbered("s", 0, 5), NodeKind::Sprite)}),
                                  std::nullopt};
    return names;
}

const SceneNames& bread() {
    static const SceneNames names{"QMNode.csb",
                                  joined<NodeName>({{{"bg", NodeKind::Sprite}}, ofKind(numbered("s", 0, 3), NodeKind::Sprite)}),
                                  std::nullopt};
    return names;
}

const SceneNames& strokeBar() {
    static const SceneNames names{"BarNode.csb", {{"bar", NodeKind::LoadingBar}}, std::nullopt};
    return names;
}

const SceneNames& serving() {
    // Buttons 0 to 4 are the items picked; btn5 gets the turn after each pick to put the item on
    // the dish.
    static const SceneNames names{
        "FoodLayer_2.csb",
        joined<NodeName>({ofKind(numbered("btn", 0, 5), NodeKind::Button), {{"mb", NodeKind::Sprite}}}),
        std::nullopt};
    return names;
}

const SceneNames& eating() {
    static const SceneNames names{"EatNode.csb", {{"bar", NodeKind::LoadingBar}, {"Sprite_5", NodeKind::Sprite}},
                                  std::nullopt};
    return names;
}

}  // namespace breakfast::names
