// The photo album over the main menu, on the real assets, with photo files
// made the way the dress-up show leaves them: real PNGs in the data folder,
// counted and located by the store's keys.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "album/big_show.h"
#include "album/photo_layer.h"
#include "album/photo_show.h"
#include "engine/capture.h"
#include "engine/files.h"
#include "engine/textures.h"
#include "game_fixture.h"
#include "screen_search.h"
#include "kit/keys.h"
#include "shell/hello_world.h"

class AlbumTest : public GameTest {
protected:
    static constexpr int kPhotoWidth = 1136;
    static constexpr int kPhotoHeight = 640;

    std::string photoFolder() const { return dataDir_.string() + "/"; }
    std::string photoPath(int n) const { return photoFolder() + "screen" + std::to_string(n) + ".png"; }

    // Photo n as a real PNG, one flat colour per number. Most tests keep
    // several photos of the screen's size: the first of each number and size
    // is encoded, and its bytes are written again for the later ones.
    void writePhoto(int n, int width = kPhotoWidth, int height = kPhotoHeight) {
        static std::map<std::tuple<int, int, int>, std::vector<uint8_t>> written;
        std::vector<uint8_t>& png = written[{n, width, height}];
        std::string error;
        if (!png.empty()) {
            ASSERT_TRUE(engine::writeFileAtomically(photoPath(n), png, error)) << error;
            return;
        }
        engine::CapturedPixels pixels;
        pixels.width = width;
        pixels.height = height;
        pixels.rgba.resize(size_t(width) * height * 4);
        for (size_t p = 0; p < pixels.rgba.size(); p += 4) {
            pixels.rgba[p] = uint8_t(40 + 53 * n);
            pixels.rgba[p + 1] = uint8_t(200 - 31 * n);
            pixels.rgba[p + 2] = uint8_t(90 + 17 * n);
            pixels.rgba[p + 3] = 255;
        }
        ASSERT_TRUE(engine::writePngAtomically(pixels, photoPath(n)));
        if (!engine::readFileBytes(photoPath(n), png, error)) {
            png.clear();
            FAIL() << error;
        }
    }

    // The keys as `count` completed shows leave them, with `count` photo files.
    void keepPhotos(int count, int width = kPhotoWidth, int height = kPhotoHeight) {
        for (int n = 0; n < count; ++n) writePhoto(n, width, height);
        store().setInt(kit::keys::imageNum, count);
        store().setString(kit::keys::theSavePath, photoFolder());
    }

    // The main menu without the intro.
    void openMenu() {
        launch();
        driver().startAt(HelloWorld::createScene());
        ASSERT_EQ(driver().screenName(), "HelloWorld");
    }

    void pressTheSecondSlotOfTwoAfterALook();

    void openAlbum() {
        openMenu();
        tapNode("look");
        ASSERT_NE(album(), nullptr) << "the album did not open";
        soundsPlayed();
    }

    HelloWorld* menu() { return runningScreen<HelloWorld>(); }

    PhotoLayer* album() { return childOfType<PhotoLayer>(menu()); }

    engine::Sprite* slotSprite(int slot) {
        return dynamic_cast<engine::Sprite*>(node("PhotoLayer/d" + std::to_string(slot)));
    }
    std::string slotPicture(int slot) {
        engine::Sprite* sprite = slotSprite(slot);
        return sprite ? sprite->imageName() : "<no slot " + std::to_string(slot) + ">";
    }
    // What each slot shows: a photo's full path, or the empty frame.
    std::vector<std::string> page() {
        std::vector<std::string> pictures;
        for (int slot = 0; slot < album::kSlotsPerPage; ++slot) pictures.push_back(slotPicture(slot));
        return pictures;
    }
    // The page that photos first..first+count-1 fill from slot 0, the rest empty.
    std::vector<std::string> pageOf(int first, int count) {
        std::vector<std::string> pictures;
        for (int slot = 0; slot < album::kSlotsPerPage; ++slot)
            pictures.push_back(slot < count ? photoPath(first + slot) : std::string(kEmptyFrame));
        return pictures;
    }

    engine::Sprite* enlarged() { return dynamic_cast<engine::Sprite*>(node("PhotoLayer/show")); }
    bool enlargedShown() { return driver().findVisible("PhotoLayer/show") != nullptr; }

    // Paths of the photos still decoded anywhere in the process.
    std::vector<std::string> decodedPhotos() {
        std::vector<std::string> paths;
        for (const engine::Texture* texture : engine::Texture::live())
            if (texture->path().rfind(photoFolder(), 0) == 0) paths.push_back(texture->path());
        return paths;
    }

    static constexpr const char* kEmptyFrame = "image/di.png";
};
