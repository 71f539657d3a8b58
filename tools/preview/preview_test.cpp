// The previewer on a small scene written here: the PNG it writes has the
// asked size and shows the frame's state; wrong usage and broken files exit
// with their codes and messages.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "testing/run_command.h"
#include "engine/capture.h"

namespace {

namespace fs = std::filesystem;

using tooltest::CommandResult;

// Runs the real program through a shell, so exit codes and messages are those of a whole run.
// Paths in the arguments must be quoted by the caller. PREVIEW_EXE is to be defined by the build.
CommandResult runPreview(const std::string& arguments) { return tooltest::runCommand(PREVIEW_EXE, arguments); }

struct Pixel {
    int r, g, b;
};

// A full-screen red picture whose x position the timeline moves: at frame 0
// it covers the left half of the screen, from frame 10 on the right half.
class PreviewFixture : public ::testing::Test {
protected:
    // The process id keeps test programs that run at once apart; a folder left under the same name
    // is removed first. The picture is 568 wide, half of the default 1136. In Half.csb the step
    // ease holds x at 0 until frame 10, where it jumps to 568.
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("zevrali-preview-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "res" / "image");
        std::vector<uint8_t> red;
        for (int i = 0; i < 568 * 640; ++i) red.insert(red.end(), {230, 20, 20, 255});
        ASSERT_TRUE(engine::writePngAtomically({568, 640, red}, (root_ / "res/image/red.png").string()));
        write("Half.csb", R"({"format":"zevrali-scene","version":1,
            "root":{"type":"layer","name":"R","children":[
              {"type":"sprite","name":"red","image":"image/red.png","anchor":[0,0],"position":[0,0]}]},
            "timeline":{"fps":60,"duration":10,"tracks":[{"node":"red","property":"position",
              "keys":[{"frame":0,"value":[0,0],"ease":"step"},{"frame":10,"value":[568,0]}]}]}})");
        write("Broken.csb", R"({"format":"zevrali-scene","version":1,"root":{"type":"wobble"}})");
    }
    void TearDown() override { fs::remove_all(root_); }

    // The temporary stream closes at the end of the statement, so the text is written out before
    // the previewer starts.
    void write(const std::string& name, const std::string& text) { std::ofstream(root_ / "res" / name) << text; }
    // Quoted for the shell, unlike out, whose plain path also goes to IMG_Load and fs::exists.
    std::string root() const { return '\'' + root_.string() + '\''; }
    std::string out(const std::string& name) const { return (root_ / name).string(); }

    // Rows are pitch bytes apart, which can be more than width times pixel size. The pixel size
    // comes from the loaded surface, and value starts at 0 so that bytes a 3-byte pixel does not
    // fill stay 0.
    static Pixel pixelAt(SDL_Surface* surface, int x, int y) {
        Uint32 value = 0;
        auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        std::memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(value, surface->format, &r, &g, &b);
        return {r, g, b};
    }

    fs::path root_;
};

TEST_F(PreviewFixture, WritesTheFrameAtTheDefaultSize) {
    CommandResult run = runPreview(root() + " Half.csb 0 '" + out("f0.png") + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    SDL_Surface* png = IMG_Load(out("f0.png").c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 1136);
    EXPECT_EQ(png->h, 640);
    // Red covers x 0 to 567 at frame 0, so 100 lies inside it and 1000 on the empty background.
    Pixel left = pixelAt(png, 100, 320), right = pixelAt(png, 1000, 320);
    EXPECT_EQ(left.r, 230);
    EXPECT_EQ(left.g, 20);
    EXPECT_EQ(right.r, 0);
    SDL_FreeSurface(png);
}

TEST_F(PreviewFixture, ShowsTheAskedFrameStretchedToTheAskedSize) {
    CommandResult run = runPreview(root() + " Half.csb 10 '" + out("f10.png") + "' --size 568x320");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    SDL_Surface* png = IMG_Load(out("f10.png").c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 568);
    EXPECT_EQ(png->h, 320);
    // At half size the picture moved to 568 starts at x 284, so 50 is now empty and 500 is red.
    EXPECT_EQ(pixelAt(png, 50, 160).r, 0);
    EXPECT_EQ(pixelAt(png, 500, 160).r, 230);
    SDL_FreeSurface(png);
}

struct FailureCase {
    const char* name;
    std::string arguments;  // ROOT is put in front; OUT is the output path
    int exitCode;
    std::string message;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class PreviewFailures : public PreviewFixture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PreviewFailures, ExitWithTheirCodeAndSayWhy) {
    const FailureCase& c = GetParam();
    std::string arguments = c.arguments;
    // Only the first OUT is replaced, with the quoted path, and a case without one is left as it
    // is.
    if (size_t at = arguments.find("OUT"); at != std::string::npos) arguments.replace(at, 3, '\'' + out("x.png") + '\'');
    // Empty arguments leave out the root too, so the program starts with none at all.
    CommandResult run = runPreview(arguments.empty() ? "" : root() + " " + arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(out("x.png")));
}

// Cases with exit code 2 stop in parseArguments, those with 1 in renderPreview.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewFailures,
    ::testing::Values(
        FailureCase{"NoArguments", "", 2, "usage: zevrali-preview ROOT SCENE.csb FRAME OUT.png [--size WxH]"},
        FailureCase{"FrameNotANumber", "Half.csb ten OUT", 2, "FRAME must be a whole number"},
        FailureCase{"BadSize", "Half.csb 0 OUT --size 0x10", 2, "--size needs WIDTHxHEIGHT"},
        FailureCase{"MissingScene", "Gone.csb 0 OUT", 1, "Gone.csb: cannot read the scene file"},
        FailureCase{"BrokenScene", "Broken.csb 0 OUT", 1, "Broken.csb: root: unknown node type \"wobble\""},
        FailureCase{"FramePastTheTimeline", "Half.csb 11 OUT", 1, "Half.csb: timeline: frame 11 is past its last frame 10"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
