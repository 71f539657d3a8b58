/*
 * Builds a table with one entry per screen: its scene files, the nodes looked up in each, the
 * timelines used, and other asset paths such as pictures and sounds. Small helpers expand numbered
 * names, give a list of paths one node kind and join lists, and one function per screen puts them
 * together. gameNameTable gathers the results. Everything here is plain data, so a misspelt name
 * still compiles, and no file is opened.
 */
#include "validate/expected_names.h"

#include <string>

namespace validate {
namespace {

// prefix + n + suffix for n = first..last, as the code builds them.
std::vector<std::string> numbered(const std::string& prefix, int first, int last, const std::string& suffix = "") {
    // Both ends are included and nothing is padded: numbered("Loading/Zhi", 1, 4, ".png") gives
    // Zhi1.png to Zhi4.png in that folder. A first above last gives an empty list.
    std::vector<std::string> names;
    for (int n = first; n <= last; ++n) names.push_back(prefix + std::to_string(n) + suffix);
    return names;
}

std::vector<NodeLookup> ofKind(const std::vector<std::string>& paths, NodeKind kind) {
    std::vector<NodeLookup> lookups;
    for (const std::string& path : paths) lookups.push_back({path, kind});
    return lookups;
}

template <class T>
std::vector<T> joined(std::initializer_list<std::vector<T>> parts) {
    // Keeps the order of the parts and any duplicates. Callers name T because a part written as a
    // bare braced list gives the compiler nothing to deduce it from.
    std::vector<T> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

ScreenUse intro() {
    return {"intro",
            false,
            {{"Loading/LoadingLayer.csb", {{"Box"}, {"Box/OuterBoxNode"}, {"Box/Pellic"}}, std::nullopt},
             {"Loading/Box.csb", {}, TimelineUse{90, {"123"}}}},
            joined<std::string>({numbered("Loading/Zhi", 1, 4, ".png"),
                                 {"Loading/sound/gb.mp3", "Loading/sound/pellicot.mp3",
                                  "Loading/sound/pellicotta.mp3", "Loading/Plist.plist"}})};
}

ScreenUse mainMenu() {
    return {"main menu",
            false,
            {{"MainScene.csb",
              joined<NodeLookup>({ofKind({"play", "more", "mail", "zan", "look"}, NodeKind::Button), {{"look/new"}}}),
              TimelineUse{40, {}}}},
            {"sound/btn.mp3", "sound/bg.mp3"}};
}

// The picture prefix ends in 0, so the files are 01_01.png to 04_01.png. Buttons run from 0 to 3,
// but s is looked up only under 1, 2 and 3.
ScreenUse selection() {
    return {"selection",
            false,
            {{"SelectScene.csb",
              joined<NodeLookup>({ofKind({"home", "0", "1", "2", "3"}, NodeKind::Button), {{"1/s"}, {"2/s"}, {"3/s"}}}),
              std::nullopt}},
            joined<std::string>({numbered("image/select/0", 1, 4, "_01.png"), {"sound/btn.mp3"}})};
}

ScreenUse exitPrompt() {
    return {"exit prompt", false, {}, {"Exit/bg.png", "Exit/0.png", "Exit/yes.png", "Exit/no.png"}};
}

// The stand-in shown for an activity whose screen is not built yet.
ScreenUse comingSoon() {
    return {"coming soon", false, {},
            joined<std::string>({numbered("image/select/btn", 0, 3, ".png"),
                                 {"image/select/home.png", "image/select/home_p.png"}})};
}

// The pointing hand that the face washing and breakfast screens show.
ScreenUse fingerHint() { return {"finger hint", false, {{"FingerNode.csb", {}, TimelineUse{40, {}}}}, {}}; }

ScreenUse roomTidying() {
    // An empty prefix gives the bare names "0" to "3". The buttons come to 18: 4 by name, m0 to
    // m5, these 4, x0 to x2, and t0.
    std::vector<NodeLookup> nodes = joined<NodeLookup>({
        {{"item", NodeKind::NumberLabel}, {"tx"}},
        ofKind(joined<std::string>({{"next", "home", "hit", "bao"},
                                    numbered("m", 0, 5),
                                    numbered("", 0, 3),
                                    numbered("x", 0, 2),
                                    {"t0"}}),
               NodeKind::Button),
        ofKind(numbered("xs", 0, 2), NodeKind::Any),
        {{"ts0", NodeKind::Sprite}},
    });
    return {"room tidying",
            true,
            {{"SoftRoomScene.csb", nodes, std::nullopt},
             {"TXNode.csb", {}, TimelineUse{145, {}}},
             {"SoftShow.csb", {{"back", NodeKind::Button}}, std::nullopt}},
            joined<std::string>({numbered("image/room/", 0, 4, "-1.png"), {"sound/click.mp3", "sound/btn.mp3"}})};
}

ScreenUse bagPacking() {
    std::vector<NodeLookup> nodes = joined<NodeLookup>({
        {{"return", NodeKind::Button}},
        ofKind(numbered("", 0, 9), NodeKind::Sprite),
        ofKind(numbered("x", 0, 9), NodeKind::Sprite),
    });
    // Folder 1 is used in both the -1 and -0 forms and folder 0 only as -1, so 30 pictures and 2
    // sounds are listed.
    return {"bag packing",
            true,
            {{"PackUpScene.csb", nodes, std::nullopt}},
            joined<std::string>({numbered("image/beibao/1/", 0, 9, "-1.png"), numbered("image/beibao/1/", 0, 9, "-0.png"),
                                 numbered("image/beibao/0/", 0, 9, "-1.png"),
                                 {"sound/click.mp3", "sound/true.mp3"}})};
}

}  // namespace

const std::vector<ScreenUse>& gameNameTable() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<ScreenUse> table = {intro(),       mainMenu(),   selection(), exitPrompt(),
                                                 fingerHint(),  comingSoon(),  roomTidying(), bagPacking()};
    return table;
}

}  // namespace validate
