/*
 * Sets up the graphics context, the view and the first screen, then stops and restarts animation
 * as the application leaves and returns to the foreground.
 */
#include "shell/app_delegate.h"

#include "engine/files.h"
#include "shell/loading_layer.h"

void AppDelegate::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    engine::GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    if (!view) {
        view = engine::GLView::createWithRect("Zevrali", engine::Rect(0, 0, 800, 480), 1.0f);
        director->setOpenGLView(view);
    }
    // ExactFit scales each axis on its own: in the 800x480 window, x shrinks to about 0.70 and y
    // to 0.75, so layouts can count on 1136x640.
    view->setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::ExactFit);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0f / 60);
    // Added before the first screen is created, so its file lookups can already search here.
    engine::FileUtils::instance().addSearchPath("res");
    director->runWithScene(LoadingLayer::create());
    return true;
}

void AppDelegate::applicationDidEnterBackground() { engine::Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { engine::Director::getInstance()->startAnimation(); }
