// zevrali-preview ROOT SCENE.csb FRAME OUT.png [--size WxH]: one frame of a
// scene file as a PNG. Exits 2 on wrong usage, 1 when the scene cannot be
// shown or the picture cannot be written.
#include <SDL.h>

#include <iostream>

#include "preview/preview.h"

int main(int argc, char** argv) {
    std::string error;
    std::optional<preview::Options> options = preview::parseArguments(argc, argv, error);
    if (!options) {
        std::cerr << "zevrali-preview: " << error << "\n" << preview::kUsage << "\n";
        return 2;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    preview::Outcome outcome = preview::renderPreview(*options);
    if (!outcome.succeeded) {
        std::cerr << "zevrali-preview: " << outcome.message << "\n";
        return 1;
    }
    return 0;
}
