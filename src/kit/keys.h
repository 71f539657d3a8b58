// The persistent keys of the game, as they are stored.
#pragma once

#include <string>

namespace kit::keys {

// true once activity `index` (0 to 3) has been finished.
inline std::string completion(int index) { return "isOK_" + std::to_string(index); }
// The count of photo numbers handed out, which is also the next photo number.
inline constexpr const char* imageNum = "imageNum";
// The folder of the photos, set at the first completed capture.
inline constexpr const char* theSavePath = "theSavePath";
// A photo has been taken since the album was last opened from the main menu.
inline constexpr const char* isHaveNew = "isHaveNew";

}  // namespace kit::keys
