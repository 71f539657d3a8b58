#include "album/photo_layer.h"
#include "bag/pack_up.h"
#include "breakfast/make_food.h"
#include "dressup/dress_girl.h"
#include "face/clean_face.h"
#include "room/soft_room.h"
#include "shell/exit.h"
#include "shell/hello_world.h"
#include "shell/loading_layer.h"
#include "shell/scene_names.h"
#include "shell/select.h"

namespace shell {
namespace {

// The pointing hand that the face washing and breakfast screens show.
ScreenNames fingerHint() { return {"finger hint", {{"FingerNode.csb", {}, TimelineUse{40, {}}}}, {}}; }

}  // namespace

const std::vector<ScreenNames>& allScreens() {
    static const std::vector<ScreenNames> screens = {
        LoadingLayer::screenNames(), HelloWorld::screenNames(), Select::screenNames(),   Exit::screenNames(),
        fingerHint(),                SoftRoom::screenNames(),   PackUp::screenNames(),   CleanFace::screenNames(),
        MakeFood::screenNames(),     DressGirl::screenNames(),  PhotoLayer::screenNames(),
    };
    return screens;
}

}  // namespace shell
