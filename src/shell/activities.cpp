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

}  // namespace shell
