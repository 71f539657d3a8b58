#include "album/album_pages.h"

namespace album {

int pageCountFor(int photoCount) {
    if (photoCount <= 0) return 0;
    return photoCount / kSlotsPerPage + (photoCount % kSlotsPerPage > 0 ? 1 : 0);
}

int photoInSlot(int page, int slot, int photoCount) {
    if (page < 0 || slot < 0 || slot >= kSlotsPerPage) return kEmptySlot;
    // Widened: a page number near the top of int must not wrap onto a real photo.
    long long n = static_cast<long long>(page) * kSlotsPerPage + slot;
    return n < photoCount ? static_cast<int>(n) : kEmptySlot;
}

std::optional<engine::Vec2> stretchScale(engine::Size box, engine::Size content) {
    if (!(box.width > 0 && box.height > 0 && content.width > 0 && content.height > 0)) return std::nullopt;
    return engine::Vec2(box.width / content.width, box.height / content.height);
}

}  // namespace album
