// Pictures of every PNG kind decode to the same pixels as SDL_image reads
// from them, and the PNGs the engine writes are plain ones that SDL_image
// reads back as written.
#include <cstring>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "case_names.h"
#include "files_fixture.h"

#if ZEVRALI_TEST_LIBPNG
#include <png.h>
#endif

namespace engine::testing_files {
namespace {

// Every pixel as 0xRRGGBBAA, whatever the surface's format.
std::vector<uint32_t> rgbaPixels(SDL_Surface* surface) {
    std::vector<uint32_t> out;
    // An empty result also stands for failure, so a test comparing two decoders first has to make
    // sure that one of them delivered pixels.
    if (!surface) return out;
    // This format puts red, green, blue and alpha in that byte order in memory on any machine,
    // which the reads below rely on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return out;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x) {
            // Rows are stepped by pitch and not by w * 4, because SDL may pad them.
            const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            out.push_back((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]);
        }
    SDL_FreeSurface(rgba);
    return out;
}

// Decodes with SDL_image alone, bypassing the texture cache, to give a result independent of the
// engine. A file that cannot be loaded gives an empty vector.
std::vector<uint32_t> referencePixels(const fs::path& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    std::vector<uint32_t> pixels = rgbaPixels(loaded);
    SDL_FreeSurface(loaded);
    return pixels;
}

// copyPixels() hands over a surface that has to be freed here. A null texture gives no pixels, and
// SDL_FreeSurface() accepts null.
std::vector<uint32_t> enginePixels(Texture* texture) {
    SDL_Surface* copy = texture ? texture->copyPixels() : nullptr;
    std::vector<uint32_t> pixels = rgbaPixels(copy);
    SDL_FreeSurface(copy);
    return pixels;
}

TEST_F(FilesTest, WrittenPngIsReadBackByAnotherDecoderAsWritten) {
    // Alpha runs from 100 to 113 over the 9 x 6 pixels, so colours multiplied by alpha on the way
    // would show up as a difference.
    CapturedPixels pixels = makePixels(9, 6);
    ASSERT_TRUE(writePngAtomically(pixels, (root_ / "assets/written.png").string())) << allLogs();
    std::vector<uint32_t> expected;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) expected.push_back(pixelAt(x, y));
    EXPECT_EQ(referencePixels(root_ / "assets/written.png"), expected);
    EXPECT_EQ(enginePixels(TextureCache::instance().request({.pictures = {"written.png"}}).first()), expected);
}

#if ZEVRALI_TEST_LIBPNG

using test_support::PrintTo;

// One row of the table below: name labels the test, the next four fields steer writeKind(), and
// opaque is what the texture must report.
struct PngKind {
    const char* name;
    int colourType;
    int bitDepth;
    bool interlaced;
    bool transparentEntry;  // a tRNS chunk
    bool opaque;            // what the decoded picture should say
};

class PngKinds : public FilesTest, public ::testing::WithParamInterface<PngKind> {
protected:
    // 13 samples do not fill whole bytes when packed: a 2-bit row takes 4 bytes and a 4-bit row 7,
    // the last one partly used. Neither side is a multiple of the 8-pixel grid of interlacing, so
    // some passes end in partial blocks too.
    static constexpr int kWidth = 13;
    static constexpr int kHeight = 7;

    // A picture of this kind with samples that vary in every row and column.
    static bool writeKind(const PngKind& kind, const fs::path& path) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) return false;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // setjmp() gives 0 at first and the writing goes on. An error inside libpng jumps back
        // here with another value, and the file counts as not written.
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            std::fclose(file);
            return false;
        }
        png_init_io(png, file);
        png_set_IHDR(png, info, kWidth, kHeight, kind.bitDepth, kind.colourType,
                     kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
            png_color palette[16];
            // The last entry is (240, 120, 75), so no component leaves the range of a byte.
            for (int i = 0; i < 16; ++i) palette[i] = {png_byte(i * 16), png_byte(255 - i * 9), png_byte(i * 5)};
            png_set_PLTE(png, info, palette, 16);
            if (kind.transparentEntry) {
                png_byte alpha[16];
                // Entry 3 vanishes completely while the others run from 255 down to 240, which
                // covers both full and slight transparency.
                for (int i = 0; i < 16; ++i) alpha[i] = png_byte(i == 3 ? 0 : 255 - i);
                png_set_tRNS(png, info, alpha, 16, nullptr);
            }
        } else if (kind.transparentEntry) {
            // The colour of the top-left pixel.
            png_color_16 key{};
            // At x = y = 0 the sample formula below gives 0, 53 and 106, and red is already 0. No
            // other pixel of the 13 x 7 picture has this colour, so exactly one becomes
            // transparent. Changing the formula means changing this key.
            key.green = 53;
            key.blue = 106;
            png_set_tRNS(png, info, nullptr, 0, &key);
        }
        // Writes the header chunks, so the palette and transparency have to be set before it.
        png_write_info(png, info);
        const int channels = png_get_channels(png, info);
        const int bytesPerSample = kind.bitDepth == 16 ? 2 : 1;
        // At least one byte per sample, which is more than packed rows need.
        std::vector<png_byte> row(size_t(kWidth) * channels * bytesPerSample + 8);
        // Gives 7 passes for an interlaced file and 1 otherwise. libpng wants the full rows again
        // in every pass and picks out the pixels itself, so a row must come out the same each
        // time.
        const int passes = png_set_interlace_handling(png);
        for (int pass = 0; pass < passes; ++pass)
            for (int y = 0; y < kHeight; ++y) {
                // Packed samples are OR-ed into the row, so bits of the previous row have to be
                // cleared first.
                std::fill(row.begin(), row.end(), 0);
                for (int x = 0; x < kWidth; ++x)
                    for (int c = 0; c < channels; ++c) {
                        // Palette samples stay below 16 even at 8 bits, because the palette has
                        // just 16 entries.
                        const int range = kind.colourType == PNG_COLOR_TYPE_PALETTE ? 16 : 256;
                        const int sample = (x * 37 + y * 11 + c * 53) % range;
                        if (kind.bitDepth == 16) {
                            row[size_t(x * channels + c) * 2] = png_byte(sample);
                            // PNG stores the high byte first. The low byte differs from it, as in
                            // 0x70 followed by 0x2a, so a decoder that took the wrong one would be
                            // noticed.
                            row[size_t(x * channels + c) * 2 + 1] = png_byte(sample ^ 0x5a);
                        } else if (kind.bitDepth == 8) {
                            row[size_t(x * channels + c)] = png_byte(sample);
                        } else {
                            // Packed samples, most significant first.
                            const int perByte = 8 / kind.bitDepth;
                            const int value = (x + y) % (1 << kind.bitDepth);
                            // With 2 bits, x = 5 lies in byte 1 at shift 8 - 2 * (1 + 1) = 4. The
                            // kinds packed this way have one channel, so c plays no part in the
                            // index.
                            const int shift = 8 - kind.bitDepth * (1 + x % perByte);
                            row[size_t(x / perByte)] |= png_byte(value << shift);
                        }
                    }
                png_write_row(png, row.data());
            }
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        // Buffered data may reach the disk only on closing, so a failure here counts as well.
        return std::fclose(file) == 0;
    }
};

// Kinds with an alpha channel or a transparent entry expect opaque to be false. The names become
// part of the test names, where gtest allows no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, PngKinds,
    ::testing::Values(PngKind{"Rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, false},
                      PngKind{"Rgb", PNG_COLOR_TYPE_RGB, 8, false, false, true},
                      PngKind{"RgbWithTransparentColour", PNG_COLOR_TYPE_RGB, 8, false, true, false},
                      PngKind{"Rgba16Bit", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false, false},
                      PngKind{"Rgb16Bit", PNG_COLOR_TYPE_RGB, 16, false, false, true},
                      PngKind{"Grey", PNG_COLOR_TYPE_GRAY, 8, false, false, true},
                      PngKind{"GreyTwoBit", PNG_COLOR_TYPE_GRAY, 2, false, false, true},
                      PngKind{"GreyWithAlpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false, false},
                      PngKind{"Palette", PNG_COLOR_TYPE_PALETTE, 4, false, false, true},
                      PngKind{"PaletteWithTransparency", PNG_COLOR_TYPE_PALETTE, 8, false, true, false},
                      PngKind{"InterlacedRgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false, false},
                      PngKind{"InterlacedPalette", PNG_COLOR_TYPE_PALETTE, 4, true, false, true}),
    [](const ::testing::TestParamInfo<PngKind>& info) { return std::string(info.param.name); });

TEST_P(PngKinds, DecodeToTheSamePixelsAsSdlImage) {
    const PngKind& kind = GetParam();
    const fs::path path = root_ / "assets/kind.png";
    ASSERT_TRUE(writeKind(kind, path));
    std::vector<uint32_t> expected = referencePixels(path);
    // 13 * 7 = 91 pixels; without this check two failed decodes would compare equal.
    ASSERT_EQ(expected.size(), size_t(kWidth * kHeight)) << IMG_GetError();

    Texture* texture = TextureCache::instance().request({.pictures = {"kind.png"}}).first();
    ASSERT_NE(texture, nullptr) << allLogs();
    EXPECT_EQ(texture->width(), kWidth);
    EXPECT_EQ(texture->height(), kHeight);
    EXPECT_EQ(enginePixels(texture), expected);
    EXPECT_EQ(texture->isOpaque(), kind.opaque);
}

// Interlaced, the rows come in passes, so the picture is decoded whole and
// reduced afterwards: the result is the same as reducing row by row.
TEST_F(PngKinds, InterlacedAndPlainFilesReduceToTheSamePixels) {
    // Both the limit and the size expected: 5 / 13 is the tighter ratio, and 7 * 5 / 13 = 2.69 is
    // rounded to 3 rows.
    const PixelSize thumbnail{5, 3};
    std::vector<std::vector<uint32_t>> reduced;
    for (bool interlaced : {false, true}) {
        const std::string name = interlaced ? "interlaced.png" : "plain.png";
        ASSERT_TRUE(writeKind({"", PNG_COLOR_TYPE_RGB_ALPHA, 8, interlaced, false, false}, root_ / "assets" / name));
        TextureCache::instance().request({.pictures = {name}, .largest = thumbnail, .logFailures = false});
        Texture* texture = TextureCache::instance().cached(name);
        ASSERT_NE(texture, nullptr) << name;
        // width() keeps the size of the picture in the file, while pixelWidth() and pixelHeight()
        // tell what is stored after reducing.
        EXPECT_EQ(texture->width(), kWidth) << name;
        EXPECT_EQ((PixelSize{texture->pixelWidth(), texture->pixelHeight()}), thumbnail) << name;
        reduced.push_back(enginePixels(texture));
    }
    EXPECT_EQ(reduced[0], reduced[1]);
}

#endif

}  // namespace
}  // namespace engine::testing_files
