/*
 * Picks a codec for a picture's bytes and hands the work to it. The list is built on first use,
 * with libpng's codec first when the build has it and SDL_image's last. Decoding takes the first
 * codec that accepts the bytes, and PNG encoding goes to the front one.
 */
#include "engine/files.h"
#include "image/image_io.h"

namespace engine {

const std::vector<const ImageCodec*>& imageCodecs() {
    // Never destroyed: a worker may still be decoding while the process exits.
    static const auto* codecs = [] {
        auto* list = new std::vector<const ImageCodec*>;
        if (const ImageCodec* libpng = libpngCodec()) list->push_back(libpng);
        list->push_back(&sdlImageCodec());
        return list;
    }();
    return *codecs;
}

DecodedSurface decodePicture(const std::string& fullPath, std::string& error, PixelSize largest) {
    std::vector<uint8_t> bytes;
    if (!readFileBytes(fullPath, bytes, error)) return {};
    for (const ImageCodec* codec : imageCodecs()) {
        if (!codec->reads(bytes)) continue;
        DecodedSurface decoded = codec->decode(bytes, largest, error);
        // Records the limit that was asked for, which can differ from the size the picture came
        // out at.
        if (decoded.ownSize.width > 0) decoded.reducedTo = largest;
        return decoded;
    }
    error = "no codec reads it";
    return {};
}

bool encodePng(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out, std::string& error) {
    return imageCodecs().front()->encodePng(rgba, width, height, out, error);
}

}  // namespace engine
