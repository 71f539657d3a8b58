#include "shell/game.h"

#include "engine/files.h"
#include "shell/loading_layer.h"

void Game::contextAttributes() {
    engine::ContextAttributes attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    engine::View::setContextAttributes(attrs);
}

bool Game::launch() {
    engine::Director& director = engine::Director::instance();
    engine::View* view = director.view();
    if (!view) {
        view = engine::View::create("Zevrali", engine::Rect(0, 0, 800, 480), 1.0f);
        director.setView(view);
    }
    view->setDesignSize(1136, 640, engine::ResolutionPolicy::ExactFit);
    director.setStatsOverlay(false);
    director.setFrameInterval(1.0f / 60);
    engine::Files::instance().addSearchPath("res");
    director.runFirstScene(LoadingLayer::create());
    return true;
}

void Game::enterBackground() { engine::Director::instance().stopFrameLoop(); }

void Game::enterForeground() { engine::Director::instance().startFrameLoop(); }
