/*
 * Maps an activity index to its screen class through one constant table of function pointers, so
 * no scene is built until one is asked for. Both lookups check the index first: 3 gives DressGirl,
 * while 4 or -1 gives nullptr.
 */
#include "shell/activities.h"

#include "breakfast/make_food.h"
#include "dressup/dress_girl.h"
#include "face/clean_face.h"
#include "room/soft_room.h"

namespace shell {
namespace {

struct Activity {
    engine::Scene* (*createScene)();
    const kit::ScreenNames& (*names)();
};

// In the order of the selection screen's buttons.
constexpr Activity kActivities[kActivityCount] = {
    {&SoftRoom::createScene, &SoftRoom::screenNames},
    {&CleanFace::createScene, &CleanFace::screenNames},
    {&MakeFood::createScene, &MakeFood::screenNames},
    {&DressGirl::createScene, &DressGirl::screenNames},
};

bool isActivity(int index) { return index >= 0 && index < kActivityCount; }

}  // namespace

engine::Scene* activityScene(int index) { return isActivity(index) ? kActivities[index].createScene() : nullptr; }

// Points at the list the class returns by reference; nothing is copied here.
const kit::ScreenNames* activityNames(int index) { return isActivity(index) ? &kActivities[index].names() : nullptr; }

}  // namespace shell
