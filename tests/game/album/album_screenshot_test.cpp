// The album page of docs/album.script looks as its screenshot in the docs:
// three real dress-up photos as thumbnails, drawn from their reduced copies.
#if ZEVRALI_TEST_SCRIPTS

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "album_fixture.h"
#include "script.h"

namespace {

struct Difference {
    double meanChannel = 0;   // of the largest channel difference per pixel
    double shareOver16 = 0;   // pixels with a channel more than 16 apart
};

// Gives no result when either file fails to load or convert, or when the sizes differ, so a caller
// must check the optional before reading the figures.
std::optional<Difference> compare(const std::string& a, const std::string& b) {
    SDL_Surface* loadedA = IMG_Load(a.c_str());
    SDL_Surface* loadedB = IMG_Load(b.c_str());
    // Both pictures are brought to the same four-byte layout, so that the byte offsets below mean
    // the same channel in each whatever format the files were stored in.
    SDL_Surface* left = loadedA ? SDL_ConvertSurfaceFormat(loadedA, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_Surface* right = loadedB ? SDL_ConvertSurfaceFormat(loadedB, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    // The converted surfaces are copies of their own, so the loaded ones can go already;
    // SDL_FreeSurface ignores a null from a failed load.
    SDL_FreeSurface(loadedA);
    SDL_FreeSurface(loadedB);
    std::optional<Difference> result;
    if (left && right && left->w == right->w && left->h == right->h) {
        double sum = 0;
        long over = 0;
        for (int y = 0; y < left->h; ++y)
            for (int x = 0; x < left->w; ++x) {
                // Rows are stepped by pitch, not by width * 4, because SDL may pad them.
                const auto* p = static_cast<const uint8_t*>(left->pixels) + y * left->pitch + x * 4;
                const auto* q = static_cast<const uint8_t*>(right->pixels) + y * right->pitch + x * 4;
                int largest = 0;
                // Alpha is left out. Channel differences of 3, 20 and 5 add 20 to the sum and
                // count the pixel once in `over`.
                for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(int(p[c]) - int(q[c])));
                sum += largest;
                over += largest > 16;
            }
        const double pixels = double(left->w) * left->h;
        result = Difference{sum / pixels, double(over) / pixels};
    }
    SDL_FreeSurface(left);
    SDL_FreeSurface(right);
    return result;
}

TEST_F(AlbumTest, ThePageOfTheDocsScriptLooksAsItsScreenshot) {
    drawAtFullSize();
    for (int activity = 0; activity < 3; ++activity)
        store().setBool(kit::keys::completion(activity), true);
    launch();
    std::ifstream script(std::string(ZEVRALI_SOURCE_DIR) + "/docs/album.script");
    ASSERT_TRUE(script) << "no docs/album.script";
    // The script's shots are written where it runs.
    const std::filesystem::path before = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is put back before the status is
    // asserted: a failing ASSERT_EQ returns at once.
    std::filesystem::current_path(dataDir_);
    std::ostringstream errors;
    const int status = host::runScript(driver(), script, errors);
    std::filesystem::current_path(before);
    ASSERT_EQ(status, 0) << errors.str();

    std::optional<Difference> page =
        compare((dataDir_ / "album.png").string(), std::string(ZEVRALI_SOURCE_DIR) + "/docs/screenshots/album.png");
    ASSERT_TRUE(page) << "the shot and the screenshot cannot be compared";
    EXPECT_LT(page->meanChannel, 1.0);
    // In a picture of 1000 x 600, fewer than 3000 pixels may differ by more than 16.
    EXPECT_LT(page->shareOver16, 0.005) << "a thumbnail looks otherwise than in the docs";
}

}  // namespace

#endif
