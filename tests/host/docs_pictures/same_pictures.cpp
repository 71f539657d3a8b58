// same_pictures TAKEN COMMITTED ...: compares each pair of pictures pixel for
// pixel and says, for every pair that differs, how and where: a file that
// cannot be read, another size, or how many pixels differ, the first one and
// the largest difference in a channel. Exit status 0 when every pair is the
// same, 1 when one differs, 2 on wrong arguments.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface loadRgba(const char* path) {
    Surface loaded(IMG_Load(path), SDL_FreeSurface);
    if (!loaded) return {nullptr, SDL_FreeSurface};
    return {SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface};
}

const uint8_t* pixelAt(const SDL_Surface* surface, int x, int y) {
    return static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
}

// Prints what differs between the two pictures; true when nothing does.
bool same(const char* takenPath, const char* committedPath) {
    Surface taken = loadRgba(takenPath);
    Surface committed = loadRgba(committedPath);
    if (!taken || !committed) {
        std::printf("%s: cannot be read: %s\n", taken ? committedPath : takenPath, IMG_GetError());
        return false;
    }
    if (taken->w != committed->w || taken->h != committed->h) {
        std::printf("%s: %dx%d, the committed %s is %dx%d\n", takenPath, taken->w, taken->h, committedPath,
                    committed->w, committed->h);
        return false;
    }
    long differing = 0;
    int firstX = -1;
    int firstY = -1;
    int largest = 0;
    for (int y = 0; y < taken->h; ++y)
        for (int x = 0; x < taken->w; ++x) {
            const uint8_t* p = pixelAt(taken.get(), x, y);
            const uint8_t* q = pixelAt(committed.get(), x, y);
            int most = 0;
            for (int c = 0; c < 4; ++c) most = std::max(most, std::abs(int(p[c]) - int(q[c])));
            if (most == 0) continue;
            if (differing++ == 0) {
                firstX = x;
                firstY = y;
            }
            largest = std::max(largest, most);
        }
    if (differing == 0) return true;
    std::printf("%s: %ld of %d pixels differ from %s, the first at (%d, %d), by up to %d in a channel\n", takenPath,
                differing, taken->w * taken->h, committedPath, firstX, firstY, largest);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: same_pictures TAKEN COMMITTED ...\n");
        return 2;
    }
    bool allSame = true;
    for (int i = 1; i + 1 < argc; i += 2) allSame = same(argv[i], argv[i + 1]) && allSame;
    return allSame ? 0 : 1;
}
