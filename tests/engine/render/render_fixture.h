// A headless renderer over a temporary asset folder, with helpers that write
// real PNGs and read drawn pixels back at design points.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "engine/render.h"
#include "temporary_folder.h"

namespace engine::render_test {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

inline void PrintTo(const Rgba& c, std::ostream* os) {
    *os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

inline constexpr Rgba kBlack{0, 0, 0, 255};
inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kGreen{0, 255, 0, 255};
inline constexpr Rgba kBlue{0, 0, 255, 255};
inline constexpr Rgba kWhite{255, 255, 255, 255};

// Each channel within `tolerance`.
::testing::AssertionResult colorNear(const Rgba& actual, const Rgba& expected, int tolerance);

Rgba pixelAt(const CapturedPixels& pixels, int x, int y);

// A PNG file as RGBA rows top to bottom; nullopt when it cannot be read.
std::optional<CapturedPixels> loadPng(const std::string& path);

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // An 800x480 view with the 1136x640 exact-fit design area.
    static void installView();

    // Writes `name` under the asset root, `paint(x, y)` giving each pixel
    // (y counted from the top row of the picture).
    void writePng(const std::string& name, int width, int height, const std::function<Rgba(int, int)>& paint);
    void writeSolidPng(const std::string& name, int width, int height, Rgba color);
    // Top-left red, top-right green, bottom-left blue, bottom-right white.
    void writeQuadrantPng(const std::string& name, int size);

    // A fresh offscreen renderer, installed as the director's.
    void useOutput(int width, int height);
    // A new running scene with the director.
    Scene* runScene();
    // Starts over with an empty running scene, the same view and renderer.
    Scene* freshScene();
    // Draws the running scene and reads it back.
    CapturedPixels drawFrame();
    // The pixel shown at a design point, through the exact-fit mapping.
    Rgba atDesign(const CapturedPixels& pixels, Vec2 design) const;

    TemporaryFolder assetFolder_{"render"};
    const std::string assetRoot_ = assetFolder_.string();
    std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace engine::render_test
