#include "shell/activities.h"

#include "breakfast/make_food.h"
#include "dressup/dress_girl.h"
#include "face/clean_face.h"
#include "room/soft_room.h"
#include "shell/coming_soon.h"

namespace shell {

engine::Scene* activityScene(int index) {
    if (index < 0 || index > 3) return nullptr;
    if (index == 0) return SoftRoom::createScene();
    if (index == 1) return CleanFace::createScene();
    if (index == 2) return MakeFood::createScene();
    if (index == 3) return DressGirl::createScene();
    return ComingSoon::createScene(index);
}

const ScreenNames* activityNames(int index) {
    switch (index) {
        case 0: return &SoftRoom::screenNames();
        case 1: return &CleanFace::screenNames();
        case 2: return &MakeFood::screenNames();
        case 3: return &DressGirl::screenNames();
        default: return nullptr;
    }
}

}  // namespace shell
