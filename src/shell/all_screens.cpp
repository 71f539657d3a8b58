#include "shell/all_screens.h"

#include "album/photo_layer.h"
#include "bag/pack_up.h"
#include "breakfast/make_food.h"
#include "dressup/dress_girl.h"
#include "face/clean_face.h"
#include "kit/screen.h"
#include "room/soft_room.h"
#include "shell/exit.h"
#include "shell/hello_world.h"
#include "shell/loading_layer.h"
#include "shell/select.h"

namespace shell {
namespace {

// The pointing hand that the face washing and breakfast screens show.
kit::ScreenNames fingerHint() { return {"finger hint", {{"FingerNode.csb", {}, kit::TimelineUse{40, {}}}}, {}}; }

// The selection screen's home button, which the face washing and breakfast
// screens show too.
kit::ScreenNames homeButton() { return {"home button", {kit::homeButtonNames()}, {}}; }

}  // namespace

const std::vector<kit::ScreenNames>& allScreens() {
    static const std::vector<kit::ScreenNames> screens = {
        LoadingLayer::screenNames(), HelloWorld::screenNames(), Select::screenNames(),    Exit::screenNames(),
        fingerHint(),                homeButton(),              SoftRoom::screenNames(),  PackUp::screenNames(),
        CleanFace::screenNames(),    MakeFood::screenNames(),   DressGirl::screenNames(), PhotoLayer::screenNames(),
    };
    return screens;
}

}  // namespace shell
