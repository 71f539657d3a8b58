// The progress bar of the face washing screen: the box that holds it, shown
// and hidden as a whole, and its loading bar filled by a percentage.
#pragma once

#include "engine/scene.h"
#include "engine/ui.h"

class BarNode {
public:
    // `box` holds the bar; its child "bar" is the loading bar.
    void initBar(engine::Node* box);
    // Empties the bar, then shows the box.
    void showBar();
    void hideBar();
    // Negative values (and NaN) become 0; the bar clamps above 100 itself.
    void setBar(float percent);

    engine::Node* box = nullptr;
    engine::ui::LoadingBar* loadingBar = nullptr;
};
