// The wardrobe's item tables: where each category's pictures live, where a
// hair accessory sits on the girl, and which item a panel slot shows on a
// page. Plain data and arithmetic, no nodes.
#pragma once

#include <optional>
#include <string>

#include "engine/base.h"

namespace dressup {

// Folders (under "image/") of the item buttons and of the worn pictures.
inline constexpr const char* kHairButtonStem = "dress/select/h";
inline constexpr const char* kClothesButtonStem = "dress/select/y";
inline constexpr const char* kAccessoryButtonStem = "dress/select/f";
inline constexpr const char* kSocksButtonStem = "dress/select/w";
inline constexpr const char* kShoesButtonStem = "dress/select/x";
inline constexpr const char* kHairWornStem = "dress/show/h";
inline constexpr const char* kClothesWornStem = "dress/show/y";
inline constexpr const char* kAccessoryWornStem = "dress/show/f";
inline constexpr const char* kSocksWornStem = "dress/show/w";
inline constexpr const char* kShoesWornStem = "dress/show/x";

// The glasses have one fixed button; their worn picture is the scene file's.
inline constexpr const char* kGlassesButton = "image/dress/select/yan0.png";
inline constexpr const char* kGlassesButtonPressed = "image/dress/select/yan0_0.png";

// What a category shows when nothing of it is worn.
inline constexpr const char* kDefaultHair = "image/dress/show/h.png";
inline constexpr const char* kDefaultClothes = "image/dress/show/y.png";
inline constexpr const char* kDefaultSocks = "image/dress/show/w.png";
inline constexpr const char* kDefaultShoes = "image/dress/show/x.png";

inline constexpr int kHairSlots = 3;
inline constexpr int kClothesSlots = 2;
inline constexpr int kLastHairPage = 1;
inline constexpr int kLastClothesPage = 2;

// "image/" + stem + n + suffix, n in decimal.
std::string itemPicture(const std::string& stem, int n, const std::string& suffix = ".png");
// An item button's normal and pressed pictures.
inline std::string buttonPicture(const std::string& stem, int n) { return itemPicture(stem, n); }
inline std::string pressedButtonPicture(const std::string& stem, int n) { return itemPicture(stem, n, "_0.png"); }

// Hair items 0 and 1 are short and have no back layer; 2 to 5 have one.
inline bool hairHasBackLayer(int n) { return n != 0 && n != 1; }

// Where hair accessory n sits, in the girl's coordinates; none for an item
// without a place (its part then stays where it is).
std::optional<engine::Vec2> accessoryPosition(int n);

// The item a panel slot shows on a page.
inline int hairItemAt(int page, int slot) { return page * kHairSlots + slot; }
inline int clothesItemAt(int page, int slot) { return page * kClothesSlots + slot; }

}  // namespace dressup
