// Averages a decoded picture down to fewer pixels, a row at a time as the
// rows come out of the decoder, so the whole picture is never held at its
// own size. Each pixel of the result is the mean of the block of source
// pixels it covers, colours weighted by their alpha so that transparent
// pixels do not darken the edges.
#pragma once

#include <cstdint>
#include <vector>

#include "image/image_io.h"

namespace engine {

// The pixel size a picture of `width` x `height` is reduced to so that it is
// no larger than `largest` on either axis (an axis of 0 is not limited). A
// picture is never enlarged.
PixelSize reducedSize(int width, int height, PixelSize largest);

class PictureReducer {
public:
    // Rows of `width` pixels, `height` of them, become a picture of `to`
    // pixels (at most the source's size on each axis).
    PictureReducer(int width, int height, PixelSize to);
    ~PictureReducer();
    PictureReducer(const PictureReducer&) = delete;
    PictureReducer& operator=(const PictureReducer&) = delete;

    // False when the result's surface cannot be made (see SDL_GetError()).
    bool ready() const { return out_ != nullptr; }
    // The next source row, kTexturePixelFormat bytes.
    void addRow(const uint8_t* row);
    // The reduced picture, owned by the caller, with the source's own size;
    // only once every row has been added.
    DecodedSurface finish();

private:
    // 255 x 257 fits the 16 bits of a column's sum.
    static constexpr int kMostOpaqueRows = 257;

    void addWeightedRow(const uint8_t* row);
    // The opaque rows summed per column so far go into the block's sums.
    void addOpaqueRows();
    void emitRow();

    int width_;
    int height_;
    PixelSize to_;
    SDL_Surface* out_ = nullptr;
    std::vector<int> columnSpan_;  // source columns per target column
    std::vector<uint64_t> sums_;   // per target column: B*A, G*A, R*A, A
    std::vector<uint16_t> columnSums_;  // per source column and byte, of opaque rows
    int opaqueRows_ = 0;
    int sourceRow_ = 0;
    int targetRow_ = 0;
    int rowsInBlock_ = 0;
    uint8_t allAlpha_ = 255;
};

// A whole decoded picture (kTexturePixelFormat) reduced to `largest`; takes
// `full` over. Returned as it is when it is small enough already.
DecodedSurface reducePicture(DecodedSurface full, PixelSize largest);

}  // namespace engine
