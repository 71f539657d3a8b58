// The album's arithmetic: which photo number a slot of a page shows, how many
// pages a photo count fills, and the scale that stretches a picture to a box.
#pragma once

#include <optional>

#include "engine/base.h"

namespace album {

constexpr int kSlotsPerPage = 8;
constexpr int kEmptySlot = -1;

// Pages needed for `photoCount` photos: none for none, a started page counts.
int pageCountFor(int photoCount);

// The photo number shown in `slot` of `page`, or kEmptySlot past the last photo.
int photoInSlot(int page, int slot, int photoCount);

// The scale on each axis that shows a picture of `content` size at exactly
// `box` size, stretched unevenly when the proportions differ. The scale is
// worked out from the picture's own size, never from its current scale, so
// a picture of another pixel size than the one before still fits the box.
// Nothing when either size is empty: there is nothing to divide by.
std::optional<engine::Vec2> stretchScale(engine::Size box, engine::Size content);

}  // namespace album
