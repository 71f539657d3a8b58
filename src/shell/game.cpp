/*
 * Starts the application and follows its lifecycle: drawing surface attributes, the view, the
 * first scene, then stopping and restarting the frame loop. The launch registers a table of
 * function pointers with the kit before it creates the first screen, so that the kit can reach the
 * menu, the selection screen, the exit prompt and the advert through it.
 */
#include "shell/game.h"

#include "album/photo_layer.h"
#include "engine/files.h"
#include "kit/routes.h"
#include "shell/admob_helper.h"
#include "shell/exit.h"
#include "shell/hello_world.h"
#include "shell/loading_layer.h"
#include "shell/select.h"

namespace {

// The shell's screens, where the kit and the activities lead.
const kit::Routes kShellRoutes{
    .menu = &HelloWorld::createScene,
    .menuNames = &HelloWorld::screenNames,
    .albumNames = &PhotoLayer::screenNames,
    .selection = &Select::createScene,
    .selectionNames = &Select::screenNames,
    .attachExitPrompt = &Exit::setExit,
    .exitPromptNames = &Exit::screenNames,
    .showAdvert = &AdmobHelper::displayInterstitial,
};

}  // namespace

void Game::contextAttributes() {
    engine::ContextAttributes attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    engine::View::setContextAttributes(attrs);
}

bool Game::launch() {
    kit::setRoutes(kShellRoutes);
    engine::Director& director = engine::Director::instance();
    engine::View* view = director.view();
    if (!view) {
        view = engine::View::create("Zevrali", engine::Rect(0, 0, 800, 480), 1.0f);
        director.setView(view);
    }
    // Layout uses 1136 x 640 units. The 800 x 480 view has another aspect ratio, so an exact fit
    // scales by about 0.70 across and 0.75 down.
    view->setDesignSize(1136, 640, engine::ResolutionPolicy::ExactFit);
    director.setStatsOverlay(false);
    director.setFrameInterval(1.0f / 60);
    // Must precede the first scene, which names its files relative to this folder.
    engine::Files::instance().addSearchPath("res");
    // A photo killed half written leaves its temporary file behind.
    engine::removeUnfinishedWrites(engine::Files::instance().writableFolder());
    director.runFirstScene(LoadingLayer::create());
    return true;
}

void Game::enterBackground() { engine::Director::instance().stopFrameLoop(); }

void Game::enterForeground() { engine::Director::instance().startFrameLoop(); }
