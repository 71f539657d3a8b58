// The intro: a box animation, a jingle, a swaying emblem and bursts of paper
// pieces; after 6 seconds (and every preload) it gives way to the main menu.
#pragma once

#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/scenefile.h"
#include "kit/scene_names.h"
#include "kit/screen.h"

class LoadingLayer : public kit::Screen<LoadingLayer, engine::Scene> {
public:
    static constexpr const char* kName = "LoadingLayer";
    static const kit::ScreenNames& screenNames();
    LoadingLayer();
    ~LoadingLayer() override;
    bool init() override;

    void onFrameEvent(engine::FrameEvent* event);
    void createZhi(float elapsed);
    void loadstart(float elapsed);
    void loadingCallback(engine::Ref* loaded);
    void isEndanimation(float elapsed);
    void switchingScenarios();
    // Hooks naming what to preload: the pictures of the screens after the
    // intro; no sprite sheets.
    void loadingImgle(std::vector<std::string>& paths);
    void loadingGraphImgle(std::vector<std::string>& sheetNames);

    int burstCount = 0;
    engine::Node* outerBoxNode = nullptr;
    engine::Node* boxNode = nullptr;
    engine::Node* emblem = nullptr;
    bool allLoaded = false;
    bool animationEnded = false;
    int loadTotal = 0;
    int loadedCount = 0;

private:
    void startEmblem(engine::Node* emblem);
    void playJingle(engine::Node* scene);
    void emitPiece(engine::Size visible);
};
