// The intro: a box animation, a jingle, a swaying emblem and bursts of paper
// pieces; after 6 seconds (and every preload) it gives way to the main menu.
#pragma once

#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/scenefile.h"

class LoadingLayer : public engine::Scene {
public:
    static LoadingLayer* create();
    LoadingLayer();
    ~LoadingLayer() override;
    bool init() override;
    std::string typeName() const override { return "LoadingLayer"; }

    void onFrameEvent(engine::FrameEvent* event);
    void createZhi(float elapsed);
    void loadstart(float elapsed);
    void loadingCallback(engine::Ref* loaded);
    void isEndanimation(float elapsed);
    void switchingScenarios();
    // Hooks naming what to preload; this game preloads nothing.
    void loadingImgle(std::vector<std::string>& paths);
    void loadingGraphImgle(std::vector<std::string>& sheetNames);

    int burstCount;
    engine::Node* outerBoxNode = nullptr;
    engine::Node* boxNode = nullptr;
    bool allLoaded;
    bool animationEnded;
    int loadTotal = 0;
    int loadedCount = 0;

private:
    void startEmblem(engine::Node* emblem);
    void playJingle(engine::Node* scene);
    void emitPiece(engine::Size visible);
};
