/*
 * Shrinks a picture by averaging blocks of source pixels, fed one row at a time from the top, so
 * the caller need not hold the whole picture. addRow adds a row to per-column sums; once a target
 * row's block is complete, emitRow writes the averages and clears the sums. Colours are weighted
 * by alpha, so transparent pixels do not tint their neighbours. finish hands over the surface only
 * after every source row has arrived.
 */
#include "files/picture_reducer.h"

#include <utility>

namespace engine {

// Each side is limited by itself, so proportions may change: 4000x1000 within 2048x2048 becomes
// 2048x1000. A limit of 0 or less means none.
PixelSize reducedSize(int width, int height, PixelSize largest) {
    auto fit = [](int own, int limit) { return limit > 0 && limit < own ? limit : own; };
    return {fit(width, largest.width), fit(height, largest.height)};
}

PictureReducer::PictureReducer(int width, int height, PixelSize to)
    : width_(width), height_(height), to_(reducedSize(width, height, to)) {
    if (width_ <= 0 || height_ <= 0) return;
    out_ = SDL_CreateRGBSurfaceWithFormat(0, to_.width, to_.height, 32, kTexturePixelFormat);
    columnSpan_.assign(size_t(to_.width), 0);
    // Shrinking 5 columns to 2 maps them to 0, 0, 0, 1, 1, giving spans 3 and 2. The target is
    // never wider than the source, so no span is 0.
    for (int x = 0; x < width_; ++x) ++columnSpan_[size_t(int64_t(x) * to_.width / width_)];
    sums_.assign(size_t(to_.width) * 4, 0);
}

PictureReducer::~PictureReducer() { SDL_FreeSurface(out_); }

void PictureReducer::addRow(const uint8_t* row) {
    if (!out_ || sourceRow_ >= height_) return;
    // Target columns take consecutive runs of source columns; a run's sums
    // fit 32 bits (at most 16384 pixels of 255 x 255) and go to the block's
    // 64-bit ones once.
    const uint8_t* p = row;
    for (int x = 0; x < to_.width; ++x) {
        const int span = columnSpan_[size_t(x)];
        uint32_t blue = 0, green = 0, red = 0, alpha = 0;
        uint8_t allAlpha = 255;
        for (int n = 0; n < span; ++n) {
            const uint8_t* q = p + size_t(n) * 4;
            blue += q[0];
            green += q[1];
            red += q[2];
            // Stays 255 only if every alpha in the run is 255, since a lower value clears a bit.
            allAlpha &= q[3];
        }
        if (allAlpha == 255) {
            // Opaque, as photos are: weighting by alpha is multiplying by 255.
            blue *= 255;
            green *= 255;
            red *= 255;
            alpha = 255 * uint32_t(span);
        } else {
            blue = green = red = 0;
            for (int n = 0; n < span; ++n) {
                const uint8_t* q = p + size_t(n) * 4;
                const uint32_t a = q[3];
                blue += q[0] * a;
                green += q[1] * a;
                red += q[2] * a;
                alpha += a;
            }
        }
        p += size_t(span) * 4;
        uint64_t* sum = &sums_[size_t(x) * 4];
        sum[0] += blue;
        sum[1] += green;
        sum[2] += red;
        sum[3] += alpha;
    }
    ++sourceRow_;
    ++rowsInBlock_;
    // The target row's block of source rows ends where the next one starts.
    int nextBlockStart = int((int64_t(targetRow_) + 1) * height_ / to_.height);
    // With 5 source rows and 2 target rows, rows are emitted after source rows 2 and 5.
    if (sourceRow_ >= nextBlockStart) emitRow();
}

void PictureReducer::emitRow() {
    auto* out = static_cast<uint8_t*>(out_->pixels) + size_t(targetRow_) * out_->pitch;
    for (int x = 0; x < to_.width; ++x) {
        uint64_t* sum = &sums_[size_t(x) * 4];
        const uint64_t pixels = uint64_t(columnSpan_[size_t(x)]) * uint64_t(rowsInBlock_);
        uint8_t* q = out + size_t(x) * 4;
        // A wholly transparent block has no weight to divide by.
        if (sum[3] == 0) {
            q[0] = q[1] = q[2] = q[3] = 0;
        } else {
            // Adding half the divisor rounds to nearest. An opaque pixel of blue 100 beside a
            // transparent one gives blue 25627 / 255 = 100 and alpha 256 / 2 = 128.
            for (int c = 0; c < 3; ++c) q[c] = uint8_t((sum[c] + sum[3] / 2) / sum[3]);
            q[3] = uint8_t((sum[3] + pixels / 2) / pixels);
        }
        allAlpha_ &= q[3];
        sum[0] = sum[1] = sum[2] = sum[3] = 0;
    }
    ++targetRow_;
    rowsInBlock_ = 0;
}

DecodedSurface PictureReducer::finish() {
    if (!out_ || sourceRow_ < height_) return {};
    // The caller now owns the surface; the null left behind keeps the destructor from freeing it.
    return {std::exchange(out_, nullptr), allAlpha_ == 255, {width_, height_}, to_};
}

// Takes over the surface in `full`: it is either returned unchanged or freed here.
DecodedSurface reducePicture(DecodedSurface full, PixelSize largest) {
    if (!full.surface) return full;
    const int width = full.surface->w, height = full.surface->h;
    PixelSize to = reducedSize(width, height, largest);
    if (to.width == width && to.height == height) return full;
    PictureReducer reducer(width, height, to);
    for (int y = 0; reducer.ready() && y < height; ++y)
        reducer.addRow(static_cast<const uint8_t*>(full.surface->pixels) + size_t(y) * full.surface->pitch);
    SDL_FreeSurface(full.surface);
    return reducer.finish();
}

}  // namespace engine
