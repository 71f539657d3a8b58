#include <cstdio>
#include <cstring>

#include "image/image_io.h"
#include "image/picture_reducer.h"

#if ZEVRALI_HAVE_LIBPNG
#include <png.h>
#endif

namespace engine {

#if ZEVRALI_HAVE_LIBPNG
namespace {

bool looksLikePng(const std::vector<uint8_t>& bytes) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

// libpng reports errors by jumping back to the setjmp of the function that
// called it; the message is kept here on the way. The functions that set a
// jump point hold no C++ object that would need destroying.
struct PngJob {
    char error[200] = "";
    const uint8_t* input = nullptr;
    size_t inputSize = 0;
    size_t inputRead = 0;
    std::vector<uint8_t>* output = nullptr;
};

void onError(png_structp png, png_const_charp message) {
    auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
    std::snprintf(job->error, sizeof job->error, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep into, size_t count) {
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    if (job->inputSize - job->inputRead < count) png_error(png, "the file ends too early");
    std::memcpy(into, job->input + job->inputRead, count);
    job->inputRead += count;
}

void writeBytes(png_structp png, png_bytep data, size_t count) {
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    job->output->insert(job->output->end(), data, data + count);
}

void flushNothing(png_structp) {}

// What the decoder found in the header, after asking libpng for B, G, R, A.
struct PngHeader {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool opaque = false;  // the file has no alpha of any kind
    int passes = 1;       // 7 for an interlaced file
};

bool readHeader(png_structp png, png_infop info, PngHeader& header) {
    if (setjmp(png_jmpbuf(png))) return false;
#ifdef PNG_IGNORE_ADLER32
    // Every chunk's CRC already checks the compressed bytes; zlib's second
    // sum over the inflated pixels costs a third of the decoding time.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(png, info);
    const int colourType = png_get_color_type(png, info);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_expand(png);
    png_set_strip_16(png);
    if (!(colourType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    png_set_bgr(png);
    header.opaque = !(colourType & PNG_COLOR_MASK_ALPHA) && !transparency;
    if (header.opaque) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    header.passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != size_t(header.width) * 4) png_error(png, "unexpected row layout");
    return true;
}

bool readWhole(png_structp png, int passes, SDL_Surface* into) {
    if (setjmp(png_jmpbuf(png))) return false;
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < into->h; ++y)
            png_read_row(png, static_cast<png_bytep>(into->pixels) + size_t(y) * into->pitch, nullptr);
    png_read_end(png, nullptr);
    return true;
}

bool readReduced(png_structp png, uint8_t* row, int height, PictureReducer* reducer) {
    if (setjmp(png_jmpbuf(png))) return false;
    for (int y = 0; y < height; ++y) {
        png_read_row(png, row, nullptr);
        reducer->addRow(row);
    }
    png_read_end(png, nullptr);
    return true;
}

// Sizes beyond this would not fit the renderer and would overflow on the way.
constexpr png_uint_32 kLargestSide = 16384;

DecodedSurface decodeWith(png_structp png, png_infop info, PngJob& job, PixelSize largest, std::string& error) {
    PngHeader header;
    if (!readHeader(png, info, header)) {
        error = job.error;
        return {};
    }
    if (header.width == 0 || header.height == 0 || header.width > kLargestSide || header.height > kLargestSide) {
        error = "a picture of " + std::to_string(header.width) + "x" + std::to_string(header.height) +
                " pixels is not supported";
        return {};
    }
    const int width = int(header.width), height = int(header.height);
    const PixelSize to = reducedSize(width, height, largest);
    const bool reduce = to.width != width || to.height != height;
    // An interlaced file's passes need the whole picture; it is reduced afterwards.
    if (reduce && header.passes == 1) {
        PictureReducer reducer(width, height, to);
        std::vector<uint8_t> row(size_t(width) * 4);
        if (!reducer.ready()) {
            error = SDL_GetError();
            return {};
        }
        if (!readReduced(png, row.data(), height, &reducer)) {
            error = job.error;
            return {};
        }
        return reducer.finish();
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kTexturePixelFormat);
    if (!surface) {
        error = SDL_GetError();
        return {};
    }
    if (!readWhole(png, header.passes, surface)) {
        error = job.error;
        SDL_FreeSurface(surface);
        return {};
    }
    DecodedSurface whole{surface, header.opaque || hasOnlyOpaquePixels(surface)};
    return reduce ? reducePicture(whole, largest) : whole;
}

bool writeRows(png_structp png, png_infop info, const uint8_t* rgba, int width, int height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Our pictures are flat drawings: unfiltered rows compress as well as
    // filtered ones, and read back four times as fast, undoing no filter.
    // The fastest compression costs a quarter more bytes and reads as fast.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgba + size_t(y) * size_t(width) * 4));
    png_write_end(png, info);
    return true;
}

class LibpngCodec : public ImageCodec {
public:
    const char* name() const override { return "libpng"; }
    bool reads(const std::vector<uint8_t>& bytes) const override { return looksLikePng(bytes); }

    DecodedSurface decode(const std::vector<uint8_t>& bytes, PixelSize largest, std::string& error) const override {
        PngJob job;
        job.input = bytes.data();
        job.inputSize = bytes.size();
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, onError, onWarning);
        png_infop info = png ? png_create_info_struct(png) : nullptr;
        if (!info) {
            png_destroy_read_struct(&png, nullptr, nullptr);
            error = "out of memory";
            return {};
        }
        png_set_read_fn(png, &job, readBytes);
        DecodedSurface decoded = decodeWith(png, info, job, largest, error);
        png_destroy_read_struct(&png, &info, nullptr);
        return decoded;
    }

    bool encodePng(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out,
                   std::string& error) const override {
        PngJob job;
        job.output = &out;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, onError, onWarning);
        png_infop info = png ? png_create_info_struct(png) : nullptr;
        if (!info) {
            png_destroy_write_struct(&png, nullptr);
            error = "out of memory";
            return false;
        }
        png_set_write_fn(png, &job, writeBytes, flushNothing);
        const bool written = writeRows(png, info, rgba, width, height);
        png_destroy_write_struct(&png, &info);
        if (!written) error = job.error;
        return written;
    }
};

}  // namespace

const ImageCodec* libpngCodec() {
    // Never destroyed, as the list of codecs.
    static const auto* codec = new LibpngCodec;
    return codec;
}

#else

const ImageCodec* libpngCodec() { return nullptr; }

#endif

}  // namespace engine
