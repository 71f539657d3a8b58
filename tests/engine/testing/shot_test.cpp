// Shots: the next drawn frame as a PNG of the surface's size.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "driver_fixture.h"

namespace engine::testing_test {
namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

// The PNG's pixel under a design point, for a picture of the whole design area.
Rgb pixelAtDesign(SDL_Surface* picture, Vec2 design) {
    int x = int(design.x * picture->w / 1136.0f);
    int y = int((640 - design.y) * picture->h / 640.0f);
    Uint32 value = 0;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    value = static_cast<const Uint32*>(rgba->pixels)[y * (rgba->pitch / 4) + x];
    Uint8 r, g, b;
    SDL_GetRGB(value, rgba->format, &r, &g, &b);
    SDL_FreeSurface(rgba);
    return {r, g, b};
}

TEST_F(DriverTest, AShotIsThePictureOfTheSurfaceAtItsSize) {
    const struct {
        int width, height;
        int pictureWidth, pictureHeight;
    } sizes[] = {{1136, 640, 1136, 640}, {568, 320, 568, 320}, {0, 0, 1136, 640}};  // 0: the probe's design area
    const Rgb red{255, 0, 0}, black{0, 0, 0};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        testing::Driver& d = start(size.width, size.height);
        std::string file = assetDir + "/shot.png";
        std::filesystem::remove(file);
        ASSERT_TRUE(d.shot(file));
        SDL_Surface* picture = IMG_Load(file.c_str());
        ASSERT_NE(picture, nullptr) << IMG_GetError();
        EXPECT_EQ(picture->w, size.pictureWidth);
        EXPECT_EQ(picture->h, size.pictureHeight);
        // tf/0 covers x 200..400, y 100..180 through its parent's scale of 2.
        EXPECT_EQ(pixelAtDesign(picture, {300, 140}), red);
        EXPECT_EQ(pixelAtDesign(picture, {210, 170}), red);
        EXPECT_EQ(pixelAtDesign(picture, {190, 140}), black);
        EXPECT_EQ(pixelAtDesign(picture, {300, 90}), black);
        // Hidden buttons are not drawn.
        EXPECT_EQ(pixelAtDesign(picture, {900, 100}), black);
        SDL_FreeSurface(picture);
    }
}

TEST_F(DriverTest, AShotInTheBackgroundDrawsWithoutRunningAFrame) {
    testing::Driver& d = start();
    d.background();
    std::string file = assetDir + "/background.png";
    ASSERT_TRUE(d.shot(file));
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(d.frameCount(), 0u);
    EXPECT_EQ(Director::instance().gameTime(), 0.0);
}

TEST_F(DriverTest, AShotWithNothingDrawnFailsAndLeavesNothingPending) {
    // Sized by the caller, or by the design area that only the launch sets.
    for (int size : {0, 400}) {
        SCOPED_TRACE(size);
        testing::Driver& d = start(size, size, false);
        std::string file = assetDir + "/nothing.png";
        std::filesystem::remove(file);
        EXPECT_FALSE(d.shot(file));
        d.frames(2);
        EXPECT_FALSE(std::filesystem::exists(file));
        ASSERT_TRUE(d.launch());
        EXPECT_TRUE(d.shot(file));
        EXPECT_TRUE(std::filesystem::is_regular_file(file));
    }
}

}  // namespace
}  // namespace engine::testing_test
