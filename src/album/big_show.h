// The album's enlarged view of one photo over the whole screen, closed by
// its "out" button. At most one exists; the holder `big` names it.
#pragma once

#include <string>

#include "engine/image.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "kit/screen.h"

class BigShow : public kit::Screen<BigShow, engine::Node> {
public:
    static constexpr const char* kName = "BigShow";
    // Clears `big` when the view goes, however the album goes with it.
    ~BigShow() override;

    // The single view, created when there is none.
    static BigShow* getInstance();
    // Keeps the photo folder, binds "out" and hides the view.
    void initSelf(const std::string& path);
    // Photo `n` stretched over the visible screen; a photo that cannot be
    // shown leaves the view hidden.
    void show(int n);
    // Hides the view; silent. The page beneath stays as it was.
    void backEvent(engine::Ref* sender, engine::ui::TouchPhase phase);
    // Leaves its parent and clears `big`.
    void removeSelf();

    engine::ui::Button* outBtn = nullptr;
    engine::Sprite* showSprite = nullptr;
    std::string savePath;
    std::string fileName;

private:
    void setShown(bool shown);
    // The pixels of the whole screen, which the enlarged photo covers.
    static engine::PixelSize screenPixels();
};

// The enlarged view while one exists. The node tree owns it; this holds no
// share in its lifetime.
extern BigShow* big;
