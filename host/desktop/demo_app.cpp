// A small demo scene for builds without the game: three bouncing shapes.
#ifndef ZEVRALI_HAVE_GAME
#include "engine/action.h"
#include "engine/scene.h"
#include "startup.h"

namespace {

// A rectangle of one colour. Its corners are taken through the world transform at each draw, so it
// follows the node's moves and turns.
class Block : public engine::Node {
public:
    engine::Color3B tint;
    void draw(engine::Canvas& canvas, const engine::Affine& world, float alpha) override {
        engine::Vec2 corners[4];
        engine::transformCorners(world, engine::Rect(0, 0, getContentSize().width, getContentSize().height), corners);
        canvas.fillQuad(corners, tint, alpha);
    }
};

class DemoApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        auto* director = engine::Director::getInstance();
        // A view that the host has already set is kept.
        if (!director->getOpenGLView())
            director->setOpenGLView(engine::GLView::createWithRect("Zevrali", engine::Rect(0, 0, 800, 480)));
        // ExactFit scales each axis by itself: at 800x480 that is about 0.70 across and 0.75 down.
        director->getOpenGLView()->setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::ExactFit);
        director->setAnimationInterval(1.0f / 60);
        auto* scene = engine::Scene::create();
        const engine::Color3B colors[] = {{255, 200, 60}, {255, 120, 110}, {90, 200, 170}};
        for (int i = 0; i < 3; ++i) {
            auto* block = engine::makeAutoreleased<Block>();
            block->tint = colors[i];
            block->setContentSize({160, 160});
            block->setAnchorPoint({0.5f, 0.5f});
            // Centres fall at x = 300, 570 and 840, at half the design height. Set before the
            // action is built, which reads the position back.
            block->setPosition(300.0f + 270.0f * i, 320);
            scene->addChild(block);
            // The jump ends where it starts, so the block never drifts: one second up 120 and
            // back, then a quarter turn in half a second.
            block->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::JumpTo::create(1.0f, block->getPosition(), 120, 1), engine::RotateBy::create(0.5f, 90))));
        }
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { engine::Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { engine::Director::getInstance()->startAnimation(); }
};

}  // namespace

// Only creates the application object; the scene is built later, at launch. Both arguments are
// ignored, so the host may pass null.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) {
    new DemoApp();
    return JNI_VERSION_1_4;
}
#endif
