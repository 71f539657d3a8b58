// The room tidying activity reached from a fresh install, with helpers that
// find the room's and the bag's nodes and drag bag items.
#pragma once

#include <string>
#include <vector>

#include "bag/pack_up.h"
#include "game_fixture.h"
#include "screen_search.h"
#include "room/soft_room.h"

class RoomTest : public GameTest {
public:
    // The fourteen item buttons of the room.
    static std::vector<std::string> itemNames() {
        return {"m0", "m1", "m2", "m3", "m4", "m5", "0", "1", "2", "3", "x0", "x1", "x2", "t0"};
    }

    void launchToRoom() {
        startAt<SoftRoom>();
        soundsPlayed();
    }

    SoftRoom* room() { return runningScreen<SoftRoom>(); }

    std::string label() {
        auto* atlas = dynamic_cast<engine::ui::NumberLabel*>(node("item"));
        return atlas ? atlas->text() : "<no label>";
    }

    void tapItems(const std::vector<std::string>& names) {
        for (const std::string& name : names) tapNode(name);
    }

    PackUp* bag() { return room() ? room()->packUp : nullptr; }

    // The packing scene's tree: the child of the bag layer that holds "return".
    engine::Node* bagTree() {
        if (!bag()) return nullptr;
        for (const auto& child : bag()->children())
            if (child->childNamed("return")) return child.get();
        return nullptr;
    }

    engine::Node* bagNode(const std::string& name) {
        engine::Node* tree = bagTree();
        return tree ? tree->childNamed(name) : nullptr;
    }
    engine::Node* slot(int n) { return bagNode(std::to_string(n)); }
    engine::Node* picture(int n) { return bagNode("x" + std::to_string(n)); }

    static std::string imageOf(engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite ? sprite->imageName() : "<not a sprite>";
    }
    static std::string bagImage(int folder, int n, int look) {
        return "image/beibao/" + std::to_string(folder) + "/" + std::to_string(n) + "-" + std::to_string(look) +
               ".png";
    }

    static engine::Vec2 centreOf(engine::Node* node) { return engine::testing::Driver::worldCentre(node); }

    // A point of the packing tree in world coordinates.
    engine::Vec2 worldOf(engine::Vec2 treePoint) { return bagTree()->toWorld(treePoint); }

    // The part of slot n that item n has to touch to be packed: its upper half.
    engine::Rect dropZone(int n) {
        engine::Node* s = slot(n);
        engine::Size size = s->boundingBox().size;
        return engine::Rect(s->positionX() - size.width / 2, s->positionY(), size.width, size.height / 2);
    }

    bool isPacked(int n) { return imageOf(slot(n)) == bagImage(0, n, 1); }

    // Drags item n by its picture onto the centre of its slot.
    void packItem(int n) {
        ASSERT_NE(picture(n), nullptr) << "item " << n << " is not in the bag";
        driver().press(centreOf(picture(n)));
        driver().move(worldOf(slot(n)->position()));
        driver().release();
    }
};
