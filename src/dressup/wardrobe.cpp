/*
 * Builds the paths of item pictures and holds the fixed places of the four hair accessories.
 */
#include "dressup/wardrobe.h"

namespace dressup {

// The stem "dress/show/h" with 2 and "_0.png" gives "image/dress/show/h2_0.png".
std::string itemPicture(const std::string& stem, int n, const std::string& suffix) {
    return "image/" + stem + std::to_string(n) + suffix;
}

std::optional<engine::Vec2> accessoryPosition(int n) {
    switch (n) {
        case 0: return engine::Vec2{0, 265};
        case 1: return engine::Vec2{-15, 250};
        case 2: return engine::Vec2{85, 270};
        case 3: return engine::Vec2{-85, 290};
        default: return std::nullopt;
    }
}

}  // namespace dressup
