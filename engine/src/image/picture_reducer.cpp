/*
 * Shrinks pictures by averaging blocks of source pixels. The constructor fixes how many source
 * columns feed a target column; addRow then takes rows from top to bottom, adding opaque ones to
 * cheap per-column sums and others straight to the alpha-weighted block sums. When a block's last
 * row is in, emitRow divides the sums into one output row and clears them. finish hands the
 * surface over once the last source row has arrived, and reducePicture runs the same steps over a
 * picture already in memory.
 */
#include "image/picture_reducer.h"

#include <algorithm>
#include <utility>

namespace engine {

PixelSize reducedSize(int width, int height, PixelSize largest) {
    // The axes are limited separately, so proportions may change: 4000 x 100 with a limit of 1000
    // x 0 becomes 1000 x 100.
    auto fit = [](int own, int limit) { return limit > 0 && limit < own ? limit : own; };
    return {fit(width, largest.width), fit(height, largest.height)};
}

PictureReducer::PictureReducer(int width, int height, PixelSize to)
    : width_(width), height_(height), to_(reducedSize(width, height, to)) {
    if (width_ <= 0 || height_ <= 0) return;
    out_ = SDL_CreateRGBSurfaceWithFormat(0, to_.width, to_.height, 32, kTexturePixelFormat);
    columnSpan_.assign(size_t(to_.width), 0);
    // Five columns going to two give targets 0, 0, 0, 1, 1, so the spans are 3 and 2. As the
    // target is never wider than the source, no span is 0.
    for (int x = 0; x < width_; ++x) ++columnSpan_[size_t(int64_t(x) * to_.width / width_)];
    sums_.assign(size_t(to_.width) * 4, 0);
    columnSums_.assign(size_t(width_) * 4, 0);
}

PictureReducer::~PictureReducer() { SDL_FreeSurface(out_); }

void PictureReducer::addRow(const uint8_t* row) {
    if (!out_ || sourceRow_ >= height_) return;
    const size_t bytes = size_t(width_) * 4;
    uint8_t allAlpha = 255;
    for (size_t i = 3; i < bytes; i += 4) allAlpha &= row[i];
    if (allAlpha == 255) {
        // Opaque, as photos are: weighting by alpha is multiplying by 255,
        // so the rows are summed column by column, a loop the compiler
        // turns into vector adds, and weighted once per block.
        for (size_t i = 0; i < bytes; ++i) columnSums_[i] = uint16_t(columnSums_[i] + row[i]);
        // 257 rows of 255 add up to 65535, the most 16 bits hold, so the sums must be emptied
        // before another row is added.
        if (++opaqueRows_ == kMostOpaqueRows) addOpaqueRows();
    } else {
        addWeightedRow(row);
    }
    ++sourceRow_;
    ++rowsInBlock_;
    // The target row's block of source rows ends where the next one starts.
    int nextBlockStart = int((int64_t(targetRow_) + 1) * height_ / to_.height);
    // Five rows going to two end their blocks after rows 2 and 5. Opaque rows still waiting must
    // reach the block's sums before emitRow divides them.
    if (sourceRow_ >= nextBlockStart) {
        addOpaqueRows();
        emitRow();
    }
}

void PictureReducer::addWeightedRow(const uint8_t* row) {
    // Target columns take consecutive runs of source columns; a run's sums
    // fit 32 bits (at most 16384 pixels of 255 x 255).
    const uint8_t* p = row;
    for (int x = 0; x < to_.width; ++x) {
        uint32_t blue = 0, green = 0, red = 0, alpha = 0;
        for (int n = columnSpan_[size_t(x)]; n > 0; --n, p += 4) {
            const uint32_t a = p[3];
            blue += p[0] * a;
            green += p[1] * a;
            red += p[2] * a;
            alpha += a;
        }
        uint64_t* sum = &sums_[size_t(x) * 4];
        sum[0] += blue;
        sum[1] += green;
        sum[2] += red;
        sum[3] += alpha;
    }
}

void PictureReducer::addOpaqueRows() {
    if (opaqueRows_ == 0) return;
    uint16_t* column = columnSums_.data();
    for (int x = 0; x < to_.width; ++x) {
        const int span = columnSpan_[size_t(x)];
        uint64_t blue = 0, green = 0, red = 0;
        for (int n = 0; n < span; ++n, column += 4) {
            blue += column[0];
            green += column[1];
            red += column[2];
        }
        uint64_t* sum = &sums_[size_t(x) * 4];
        sum[0] += blue * 255;
        sum[1] += green * 255;
        sum[2] += red * 255;
        sum[3] += uint64_t(255) * uint64_t(span) * uint64_t(opaqueRows_);
    }
    std::fill(columnSums_.begin(), columnSums_.end(), uint16_t(0));
    opaqueRows_ = 0;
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
            // Adding half the divisor rounds to nearest. An opaque pixel with blue 200 beside a
            // transparent one sums to 51000 over alpha 255: blue stays 200, while alpha is (255 +
            // 1) / 2 = 128.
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
    // Leaves out_ null, so the destructor does not free the surface the caller now owns.
    return {std::exchange(out_, nullptr), allAlpha_ == 255, {width_, height_}, to_};
}

DecodedSurface reducePicture(DecodedSurface full, PixelSize largest) {
    if (!full.surface) return full;
    const int width = full.surface->w, height = full.surface->h;
    PixelSize to = reducedSize(width, height, largest);
    if (to.width == width && to.height == height) return full;
    PictureReducer reducer(width, height, to);
    // Without a target surface the loop is skipped and finish returns an empty result; `full` is
    // freed either way.
    for (int y = 0; reducer.ready() && y < height; ++y)
        reducer.addRow(static_cast<const uint8_t*>(full.surface->pixels) + size_t(y) * full.surface->pitch);
    SDL_FreeSurface(full.surface);
    return reducer.finish();
}

}  // namespace engine
