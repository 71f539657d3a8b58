#include "shell/activities.h"

#include "shell/coming_soon.h"

namespace shell {

engine::Scene* activityScene(int index) {
    if (index < 0 || index > 3) return nullptr;
    return ComingSoon::createScene(index);
}

}  // namespace shell
