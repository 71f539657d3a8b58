// The dress-up activity: six categories of items to put on a girl and take
// off again, two paged panels, a reset, and the show that ends the activity
// on a stage and saves the look as a numbered photo.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "dressup/my_sprite.h"
#include "engine/scene.h"
#include "engine/scenefile.h"
#include "engine/ui.h"
#include "kit/scene_names.h"
#include "kit/screen.h"

class DressGirl : public kit::Screen<DressGirl> {
public:
    static constexpr const char* kName = "DressGirl";
    static const kit::ScreenNames& screenNames();
    ~DressGirl() override;
    bool init() override;

    void changeHariPage(int page);
    void changeClothesPage(int page);
    // Puts item n of a category on; takes the category off for -1 or the item already worn.
    void setTF(int n);
    void setYF(int n);
    void setFS(int n);
    void setYJ(int n);
    void setWZ(int n);
    void setXZ(int n);
    void reSetGirlNode();
    struct Category;

    // The stage over the wardrobe, with the girl moved onto it, and the photo.
    void initShowLayer();
    // The capture's completion, whatever it reports.
    void afterCapture(bool succeeded, const std::string& path);

    void leftEvent(engine::Ref* sender, engine::ui::TouchPhase phase, bool isHair);
    void rightEvent(engine::Ref* sender, engine::ui::TouchPhase phase, bool isHair);
    void tfEvent(engine::Ref* sender, engine::ui::TouchPhase phase, int n);
    void yfEvent(engine::Ref* sender, engine::ui::TouchPhase phase, int n);
    void fsEvent(engine::Ref* sender, engine::ui::TouchPhase phase, int n);
    void yjEvent(engine::Ref* sender, engine::ui::TouchPhase phase, int n);
    void wzEvent(engine::Ref* sender, engine::ui::TouchPhase phase, int n);
    void xzEvent(engine::Ref* sender, engine::ui::TouchPhase phase, int n);
    void resetEvent(engine::Ref* sender, engine::ui::TouchPhase phase);
    void homeEvent(engine::Ref* sender, engine::ui::TouchPhase phase);
    void showEvent(engine::Ref* sender, engine::ui::TouchPhase phase);
    void replayEvent(engine::Ref* sender, engine::ui::TouchPhase phase);
    void moreEvent(engine::Ref* sender, engine::ui::TouchPhase phase);

    engine::Node* girlNode = nullptr;
    engine::Timeline* girlAction = nullptr;
    MySprite tfSprite;
    MySprite tfBackSprite;
    MySprite yfSprite;
    MySprite fsSprite;
    MySprite yjSprite;
    MySprite wzSprite;
    MySprite xzSprite;
    std::array<engine::Node*, 2> showParts{};
    std::array<engine::ui::Button*, 3> hairBtns{};
    std::array<engine::ui::Button*, 2> clothesBtns{};
    int32_t hairPage = 0;
    int32_t clothesPage = 0;
    engine::ui::Button* againBtn = nullptr;
    engine::ui::Button* moreBtn = nullptr;

private:
    void bindPanels(const kit::SceneChildren& children);
    void wear(const Category& category, int n);
    void takePhoto();

    // The stage's tree once the show has begun.
    engine::Node* showLayer_ = nullptr;
    // Expires with the layer: a capture that completes after the layer is
    // gone still completes the photo store, and leaves the layer alone.
    std::shared_ptr<DressGirl*> self_ = std::make_shared<DressGirl*>(this);
};
