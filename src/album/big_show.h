// The album's enlarged view of one photo over the whole screen, closed by
// its "out" button. At most one exists; the holder `big` names it.
#pragma once

#include <memory>
#include <string>

#include "engine/image.h"
#include "engine/scene.h"
#include "engine/textures.h"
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
    // Starts decoding photo `n` at the screen's size in the background, for
    // the press on its slot: held until show() takes it, letGo() or the next
    // readAhead(), so that the release finds it ready.
    void readAhead(int n);
    // The press did not become a tap: the photo read ahead is let go.
    void letGo();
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
    // The photo read ahead once it arrives; a new holder for each press, so
    // that a load still on its way for an older one lets its photo go.
    std::shared_ptr<engine::RefPtr<engine::Texture>> readingAhead_;

    void setShown(bool shown);
    // Every pixel the enlarged view shows of photo `n`, kept while shown.
    engine::PictureRequest requestFor(int n, engine::PictureRequest::When when) const;
    // The pixels of the whole screen, which the enlarged photo covers.
    static engine::PixelSize screenPixels();
};

// The enlarged view while one exists. The node tree owns it; this holds no
// share in its lifetime.
extern BigShow* big;
