// One frame of a busy screen through the software renderer: a full-screen
// background and about a hundred sprites, some turned, scaled or translucent.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_pictures.h"
#include "engine/render.h"

namespace {

using namespace engine;

Sprite* spriteOf(Texture* picture) {
    Sprite* sprite = Sprite::create();
    sprite->setTexture(picture, Rect(0, 0, static_cast<float>(picture->width()), static_cast<float>(picture->height())));
    return sprite;
}

// `busy`: a quarter of the sprites turned, a fifth enlarged, a sixth
// translucent; otherwise every sprite upright at its own size.
RefPtr<Scene> screenOfSprites(bool busy) {
    Scene* scene = Scene::create();
    Texture* background = bench::rimmedPicture(1136, 640, 120, 200, 240);
    Sprite* back = spriteOf(background);
    back->setAnchorPoint({0, 0});
    scene->addChild(back);
    Texture* items[] = {bench::rimmedPicture(120, 120, 250, 80, 80), bench::rimmedPicture(90, 160, 80, 200, 90),
                        bench::rimmedPicture(200, 80, 250, 220, 60)};
    for (int i = 0; i < 99; ++i) {
        Sprite* sprite = spriteOf(items[i % 3]);
        sprite->setPosition(static_cast<float>(40 + (i % 11) * 100), static_cast<float>(40 + (i / 11) * 65));
        if (!busy) {
            scene->addChild(sprite);
            continue;
        }
        if (i % 4 == 1) sprite->setRotation(static_cast<float>(i * 7));
        if (i % 5 == 2) sprite->setScale(1.4f);
        if (i % 6 == 3) sprite->setOpacity(150);
        scene->addChild(sprite);
    }
    return RefPtr<Scene>(scene);
}

void BM_FrameOfAHundredSprites(benchmark::State& state) {
    auto renderer = SdlRenderer::offscreen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    RefPtr<Scene> scene = screenOfSprites(state.range(2) != 0);
    AutoreleasePool::instance().drain();
    for (auto _ : state) {
        renderer->renderFrame(scene.get());
        // Drawing is queued; reading one pixel makes SDL finish the frame.
        Uint32 pixel = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer->sdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
    scene.reset();
    renderer.reset();
    AutoreleasePool::instance().drain();
}
BENCHMARK(BM_FrameOfAHundredSprites)
    ->ArgNames({"width", "height", "busy"})
    ->Args({1136, 640, 0})
    ->Args({1136, 640, 1})
    ->Args({800, 480, 1})
    ->Unit(benchmark::kMillisecond);

// What a capture adds to its frame on the game thread: reading the pixels back.
void BM_ReadPixelsOfAFrame(benchmark::State& state) {
    auto renderer = SdlRenderer::offscreen(1136, 640);
    RefPtr<Scene> scene = screenOfSprites(true);
    AutoreleasePool::instance().drain();
    renderer->renderFrame(scene.get());
    for (auto _ : state) {
        CapturedPixels pixels = renderer->readPixels();
        benchmark::DoNotOptimize(pixels.rgba.data());
    }
    scene.reset();
    renderer.reset();
    AutoreleasePool::instance().drain();
}
BENCHMARK(BM_ReadPixelsOfAFrame)->Unit(benchmark::kMillisecond);

}  // namespace
